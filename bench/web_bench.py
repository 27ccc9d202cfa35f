#!/usr/bin/env python3
"""The web page's figures side by side in one run, each beside its yardstick:
  size        the page's files gzipped (-9), against the limit of 1.2 MB
  first frame navigation to the first frame from file://, fresh profile and again, beside an empty
              page's navigation to its load event
  attempt     a random-map attempt in the page beside the native one (bench_randmap_bench's
              BM_WholeAttempt, the same seeds)
  idle        CPU of the whole browser over 5 s with the editor idle, beside the same browser idle
              on an empty page; and the page's own main-thread busy time"""

import argparse
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def tree_cpu(pid):
    """CPU seconds of a process and all its descendants."""
    children = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                fields = open("/proc/%s/stat" % d).read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append((int(d), int(fields[11]) + int(fields[12])))
            except (OSError, IndexError):
                pass
    total, todo = 0, [pid]
    try:
        fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    except OSError:
        pass
    while todo:
        for child, ticks in children.get(todo.pop(), []):
            total += ticks
            todo.append(child)
    return total / TICKS


def open_page(profile, url):
    b = cdp.Browser("about:blank", profile)
    b.call("Emulation.setDeviceMetricsOverride", session=True, width=800, height=560,
           deviceScaleFactor=1, mobile=False)
    b.call("Page.navigate", session=True, url=url)
    return b


def first_frame(b):
    return b.until("Module.webFirstFrameAt", what="the first frame")


def idle_load(b, seconds=5.0):
    b.call("Performance.enable", session=True)
    metric = lambda: {m["name"]: m["value"] for m in b.call("Performance.getMetrics", session=True)["metrics"]}
    m0, c0, t0 = metric(), tree_cpu(b.proc.pid), time.monotonic()
    time.sleep(seconds)
    m1, c1, t1 = metric(), tree_cpu(b.proc.pid), time.monotonic()
    return (c1 - c0) / (t1 - t0), (m1["TaskDuration"] - m0["TaskDuration"]) / (t1 - t0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True)
    ap.add_argument("--native", required=True, help="bench_randmap_bench")
    a = ap.parse_args()
    folder = os.path.dirname(os.path.abspath(a.page))
    url = "file://" + os.path.abspath(a.page)
    work = tempfile.mkdtemp(prefix="rededit-web-bench-")
    try:
        # Size.
        total = 0
        print("%-12s %10s %10s" % ("file", "bytes", "gzip -9"))
        for name in sorted(os.listdir(folder)):
            data = open(os.path.join(folder, name), "rb").read()
            packed = len(gzip.compress(data, 9))
            total += packed
            print("%-12s %10d %10d" % (name, len(data), packed))
        print("page gzipped: %.3f MB (limit 1.2 MB) %s" % (total / 1e6, "ok" if total <= 1.2e6 else "OVER"))

        # Navigation to the first frame; an empty page beside it.
        empty = os.path.join(work, "empty.html")
        open(empty, "w").write("<!doctype html><title>empty</title>")
        b = open_page(os.path.join(work, "p1"), url)
        cold = first_frame(b)
        b.until("Module.webIdle()")
        warm = []
        for _ in range(5):
            b.call("Page.navigate", session=True, url="file://" + empty)
            b.until("document.readyState == 'complete' && document.title == 'empty'")
            b.call("Page.navigate", session=True, url=url)
            warm.append(first_frame(b))
            b.until("Module.webIdle()")
        plain = []
        for _ in range(5):
            b.call("Page.navigate", session=True, url="file://" + empty + "?%d" % len(plain))
            plain.append(b.until("performance.timing.loadEventEnd && performance.timing.loadEventEnd - "
                                 "performance.timing.navigationStart"))
        best = min(warm)
        print("first frame: fresh profile %.0f ms, again %.0f ms (best of 5; limit 150 ms) %s; "
              "empty page loaded %.0f ms; ratio %.1fx"
              % (cold, best, "ok" if best <= 150 else "OVER", min(plain), best / max(min(plain), 1)))

        # A random-map attempt, page against native.
        b.call("Page.navigate", session=True, url=url)
        b.until("Module.webIdle()")
        page_ms = min(b.js("Module._web_bench_attempts(32) / 32", timeout=300) for _ in range(3))
        r = subprocess.run([a.native, "--benchmark_filter=BM_WholeAttempt$", "--benchmark_format=json",
                            "--benchmark_repetitions=3", "--benchmark_min_time=0.5"],
                           capture_output=True, text=True, check=True)
        runs = [x for x in json.loads(r.stdout)["benchmarks"] if x.get("run_type") == "iteration"]
        native_ms = min(x["real_time"] for x in runs)  # in milliseconds (the benchmark's unit)
        ratio = page_ms / native_ms
        print("random-map attempt: page %.2f ms, native %.2f ms, ratio %.2fx (limit 1.5x) %s"
              % (page_ms, native_ms, ratio, "ok" if ratio <= 1.5 else "OVER"))

        # Idle: the editor waiting, beside an empty page in the same browser.
        b.call("Page.navigate", session=True, url=url)
        first_frame(b)
        b.until("Module.webIdle()")
        time.sleep(1)
        editor_cpu, editor_task = idle_load(b)
        b.call("Page.navigate", session=True, url="file://" + empty + "?idle")
        time.sleep(1)
        empty_cpu, empty_task = idle_load(b)
        b.close()
        print("idle: browser with the editor %.1f %% of a core (page main thread %.1f %%), with an empty "
              "page %.1f %% (main thread %.1f %%); the editor adds %.1f %% (limit 5 %%) %s"
              % (editor_cpu * 100, editor_task * 100, empty_cpu * 100, empty_task * 100,
                 (editor_cpu - empty_cpu) * 100, "ok" if editor_cpu - empty_cpu < 0.05 else "OVER"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
