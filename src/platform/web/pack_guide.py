#!/usr/bin/env python3
"""Copies the guide (HELP/) for the page, its PNG pictures deflated again by zopflipng (the same
pixels, about a third smaller): the page is fetched whole, so its size counts where the desktop's
files do not. Usage: pack_guide.py FROM TO"""

import concurrent.futures
import os
import shutil
import subprocess
import sys


def main():
    src, dst = sys.argv[1], sys.argv[2]
    zopflipng = shutil.which("zopflipng")
    if not zopflipng:
        sys.exit("pack_guide.py: zopflipng is missing (Debian package zopfli; make deps installs it)")
    shutil.rmtree(dst, ignore_errors=True)
    pictures = []
    for folder, _, files in os.walk(src):
        target = os.path.join(dst, os.path.relpath(folder, src))
        os.makedirs(target, exist_ok=True)
        for name in files:
            if name.lower().endswith(".png"):
                pictures.append((os.path.join(folder, name), os.path.join(target, name)))
            else:
                shutil.copyfile(os.path.join(folder, name), os.path.join(target, name))
    # The pictures are the editor's screens, whose rows compress best unfiltered.
    run = lambda p: subprocess.run([zopflipng, "-y", "--iterations=1", "--filters=0", p[0], p[1]],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for p, r in zip(pictures, pool.map(run, pictures)):
            if r.returncode != 0 or not os.path.exists(p[1]):
                sys.exit("pack_guide.py: zopflipng failed on %s: %s" % (p[0], r.stderr.strip()))


if __name__ == "__main__":
    main()
