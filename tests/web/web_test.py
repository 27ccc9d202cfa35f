#!/usr/bin/env python3
"""The editor's web page in headless Chromium, from file://, in real time: every frame of a run of
steps against `redmap play` of the same steps with the same seed, the browser's stored folders
across two sessions of one profile, the second tab, Download and Upload."""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SEED = 7
# Frame positions of the editing screen's controls.
GRASS = (535, 231)
SAVE = (598, 428)
OPEN = (519, 428)
EXIT = (598, 462)
# The screen manager turns these palette ranges (colour cycling) on its own clock.
CYCLE_GROUPS = [(214, 221), (222, 229), (230, 240), (241, 245)]

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def read_png(path):
    """A palette PNG as (indices, palette of (r, g, b))."""
    data = open(path, "rb").read()
    pos, idat, palette, width, height = 8, b"", [], 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 3, "a palette PNG of 8 bits"
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    out, prev = bytearray(), bytearray(width)
    for y in range(height):
        f, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            a = line[x - 1] if x else 0
            b, c = prev[x], prev[x - 1] if x else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return bytes(out), palette


def frame_mismatches(rgba, png):
    """Pixels of the page's frame that differ from the play frame. A component may differ by the
    widening of 6-bit palette components (3 of 255); a pixel of a cycling colour may show any
    colour of its group, as the cycle stands at another step in real time."""
    indices, palette = png
    near = lambda c, d: abs(c[0] - d[0]) <= 3 and abs(c[1] - d[1]) <= 3 and abs(c[2] - d[2]) <= 3
    group_of = {}
    for first, last in CYCLE_GROUPS:
        for i in range(first, last + 1):
            group_of[i] = [palette[j] for j in range(first, last + 1)]
    bad, seen = 0, {}
    for p in range(640 * 480):
        i = indices[p]
        shown = (rgba[p * 4], rgba[p * 4 + 1], rgba[p * 4 + 2])
        key = (i, shown)
        if key not in seen:
            seen[key] = any(near(shown, c) for c in group_of[i]) if i in group_of else near(shown, palette[i])
        bad += not seen[key]
    return bad


def write_png(path, rgba):
    """The page's frame as an RGBA PNG (kept for a look when a comparison fails)."""
    raw = b"".join(b"\0" + rgba[y * 2560:(y + 1) * 2560] for y in range(480))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 640, 480, 8, 6, 0, 0, 0)) +
                           chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def play(redmap, data, workdir, steps, lang="ru"):
    """Runs the steps through redmap play in workdir, in the interface language `lang`; returns the
    shots by name."""
    lines = []
    for s in steps:
        if s[0] == "shot":
            lines.append("shot %s.png" % s[1])
        elif s[0] in ("click", "drag", "type", "key", "answer", "load"):
            lines.append(" ".join(str(v) for v in s))
    script = os.path.join(workdir, "steps.play")
    open(script, "w").write("\n".join(lines) + "\n")
    # Both sides in the interface's own language: the page takes the browser's (--lang below).
    env = dict(os.environ, LANGUAGE="ru", LANG="ru_RU.UTF-8")
    env.pop("LC_ALL", None)
    env.pop("LC_MESSAGES", None)
    r = subprocess.run([redmap, "play", script, "--data", data, "--workdir", workdir, "--seed", str(SEED),
                        "--lang", lang],
                       capture_output=True, text=True, env=env)
    if r.returncode != 0:
        raise SystemExit("redmap play failed (%d): %s" % (r.returncode, r.stderr))
    return {s[1]: read_png(os.path.join(workdir, s[1] + ".png")) for s in steps if s[0] == "shot"}


KEYS = {"Enter": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27), "Down": ("ArrowDown", "ArrowDown", 40)}


class Page:
    def __init__(self, url, profile, before=None, lang="ru-RU"):
        # Headless Chromium gives the page (navigator.language) the language of --accept-lang.
        self.b = cdp.Browser("about:blank", profile, extra=("--lang=" + lang, "--accept-lang=" + lang))
        self.b.call("Emulation.setDeviceMetricsOverride", session=True, width=800, height=560,
                    deviceScaleFactor=1, mobile=False)
        if before:
            self.b.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=before)
        self.b.call("Page.navigate", session=True, url=url)
        self.b.until("Module.webPresents > 0", what="the first frame")
        if not before:
            self.idle()

    def idle(self):
        """Waits until the editor has taken every input and waits for more."""
        calm = 0
        end = time.monotonic() + 20
        while calm < 4:
            calm = calm + 1 if self.b.js("Module.webIdle()") else 0
            if time.monotonic() > end:
                raise AssertionError("the page does not come to rest")
            time.sleep(0.03)

    def at(self, fx, fy):
        left, top, w, h = self.b.js("(() => { const r = document.getElementById('screen')"
                                    ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        return left + (fx + 0.5) * w / 640, top + (fy + 0.5) * h / 480

    def click(self, fx, fy):
        x, y = self.at(fx, fy)
        self.b.mouse("mouseMoved", x, y)
        self.b.mouse("mousePressed", x, y, "left", 1, 1)
        self.b.mouse("mouseReleased", x, y, "left", 1, 0)
        self.idle()

    def drag(self, x1, y1, x2, y2):
        x, y = self.at(x1, y1)
        self.b.mouse("mouseMoved", x, y)
        self.b.mouse("mousePressed", x, y, "left", 1, 1)
        for k in range(1, 9):
            x, y = self.at(x1 + (x2 - x1) * k // 8, y1 + (y2 - y1) * k // 8)
            self.b.mouse("mouseMoved", x, y, "left", 0, 1)
            time.sleep(0.02)
        self.b.mouse("mouseReleased", x, y, "left", 1, 0)
        self.idle()

    def key(self, name, settle=True):
        code, key, vk = KEYS[name]
        self.b.key("rawKeyDown", code, key, vk)
        self.b.key("keyUp", code, key, vk)
        if settle:
            self.idle()

    def run(self, steps):
        shots = {}
        for s in steps:
            if s[0] in ("shot", "look"):
                shots[s[1]] = self.b.frame()
            elif s[0] == "click":
                self.click(*s[1:])
            elif s[0] == "drag":
                self.drag(*s[1:])
            elif s[0] in ("key", "box"):
                self.key(s[1])
        return shots


def upload(page, path):
    b = page.b
    root = b.call("DOM.getDocument", session=True)["root"]["nodeId"]
    node = b.call("DOM.querySelector", session=True, nodeId=root, selector="#upload")["nodeId"]
    b.call("DOM.setFileInputFiles", session=True, nodeId=node, files=[path])
    b.until("Module.webQueue.length == 0 && !Object.keys(Module.webFiles).length", what="the upload")
    page.idle()


def maps(page):
    return sorted(page.b.js("FS.readdir('/rededit/MAPS').filter(n => n[0] != '.')"))


def compare(shots, expected, work, label):
    for name in expected:
        bad = frame_mismatches(shots[name], expected[name])
        check(bad == 0, "%s: frame '%s' as redmap play draws it (%d pixels differ)" % (label, name, bad))
        keep = os.environ.get("WEB_TEST_KEEP")
        if bad and keep:
            write_png(os.path.join(keep, name + ".png"), shots[name])
            shutil.copy(os.path.join(work, name + ".png"), os.path.join(keep, name + "-play.png"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True)
    ap.add_argument("--redmap", required=True)
    ap.add_argument("--data", required=True)
    a = ap.parse_args()
    url = "file://" + os.path.abspath(a.page) + "?seed=%d" % SEED
    work = tempfile.mkdtemp(prefix="rededit-web-test-")
    try:
        played = os.path.join(work, "play")
        os.makedirs(os.path.join(played, "MAPS"))
        profile = os.path.join(work, "profile")
        downloads = os.path.join(work, "downloads")
        os.makedirs(downloads)

        # Session 1: paint, a question answered Cancel, a save with its two boxes answered.
        steps = [("shot", "start"),
                 ("click",) + GRASS, ("drag", 150, 100, 300, 200), ("shot", "painted"),
                 ("answer", "cancel"), ("click",) + EXIT, ("look", "asked"), ("box", "Escape"), ("shot", "kept"),
                 # The save asks about the map's problems (Yes: the next one), then says it saved.
                 ("click",) + SAVE, ("look", "problem"), ("box", "Enter"), ("box", "Enter"), ("shot", "saved")]
        expected = play(a.redmap, a.data, played, steps)
        saved = sorted(n for n in os.listdir(os.path.join(played, "MAPS")) if not n.startswith("."))
        page = Page(url, profile)
        try:
            shots = page.run(steps[:steps.index(("shot", "kept")) + 1])

            # A second tab of the page finds the first one holding the editor.
            tab = page.b.call("Target.createTarget", url=url)["targetId"]
            first = page.b.session
            page.b.session = page.b.call("Target.attachToTarget", targetId=tab, flatten=True)["sessionId"]
            try:
                page.b.until("document.body.innerText.includes('Только одна копия')", what="the second tab's message")
                check(True, "a second tab says only one copy may run")
            except AssertionError:
                check(False, "a second tab says only one copy may run")
            page.b.call("Target.closeTarget", targetId=tab)
            page.b.session = first

            # Download: the current map as its file, which redmap reads.
            page.b.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
            page.b.js("document.getElementById('download').click()")
            end = time.monotonic() + 10
            got = []
            while time.monotonic() < end and not got:
                got = [n for n in os.listdir(downloads) if n.upper().endswith(".MAP")]
                time.sleep(0.05)
            info = subprocess.run([a.redmap, "info", os.path.join(downloads, got[0])],
                                  capture_output=True) if got else None
            check(bool(got) and info.returncode == 0, "Download gives %s, which redmap info reads" % got)

            shots.update(page.run(steps[steps.index(("shot", "kept")) + 1:]))
            check(maps(page) == saved, "the save is in MAPS/ %s" % saved)
        finally:
            # Killed right after the save's message, not closed: the save must be stored already.
            page.b.close(kill=True)
        compare(shots, expected, played, "session 1")
        check(shots["asked"] != shots["painted"] and shots["problem"] != shots["painted"],
              "the exit question and the save's problem question are drawn over the screen")
        check(shots["painted"] != shots["start"], "the drag paints a rectangle")

        # A browser that keeps nothing (IndexedDB missing, as in some private windows): one message,
        # and a save still works, the map leaving through Download.
        page = Page(url, os.path.join(work, "private"),
                    before="Object.defineProperty(window, 'indexedDB', {get: () => undefined})")
        try:
            told = lambda: page.b.js("(document.querySelector('dialog.box') || {}).innerText || ''")
            page.b.until("!!document.querySelector('dialog.box')", what="the storage message")
            check("Скачать карту" in told(), "a browser without storage says so and points to Download")
            page.b.js("document.getElementById('box-ok').click()")
            page.idle()
            page.run([("click",) + SAVE, ("box", "Enter"), ("box", "Enter")])
            check(not told() and maps(page) == saved, "the save works in the page, and the message came once")
            private = os.path.join(work, "private-downloads")
            os.makedirs(private)
            page.b.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=private)
            page.b.js("document.getElementById('download').click()")
            end = time.monotonic() + 10
            while time.monotonic() < end and not [n for n in os.listdir(private) if n.endswith(".MAP")]:
                time.sleep(0.05)
            check(os.listdir(private) == saved, "Download still gives the map %s" % os.listdir(private))
        finally:
            page.b.close()

        # Files put into the page: a map goes into MAPS/; damaged, foreign and oversized ones get
        # the load's message and change nothing.
        fixtures = os.path.join(work, "fixtures")
        os.makedirs(fixtures)
        good = os.path.join(fixtures, "UPLOADED.MAP")
        subprocess.run([a.redmap, "generate", good, "--seed", "3"], check=True, capture_output=True)
        bad = {"DAMAGED.MAP": open(good, "rb").read()[:3000], "NOTES.TXT": open(good, "rb").read(),
               "HUGE.MAP": b"\0" * (1 << 20) + b"\0"}
        for name, data in bad.items():
            open(os.path.join(fixtures, name), "wb").write(data)
        shutil.copy(good, os.path.join(played, "MAPS"))

        # Session 2, the same profile: the saved map is still there and loads.
        steps = [("click",) + OPEN, ("shot", "listed"), ("click", 225, 122), ("click", 265, 316), ("shot", "loaded")]
        expected = play(a.redmap, a.data, played, steps)
        page = Page(url, profile)
        try:
            check(maps(page) == saved, "a new browser session finds %s in MAPS/" % saved)
            before = page.b.frame()
            for name in bad:
                upload(page, os.path.join(fixtures, name))
                told = page.b.frame() != before
                page.key("Enter")
                check(told and maps(page) == saved, "an upload of %s is refused with a message" % name)
            upload(page, good)
            check(maps(page) == sorted(saved + ["UPLOADED.MAP"]), "an uploaded map goes into MAPS/")
            # A larger page: the canvas holds the picture at twice its size, the same pixels.
            page.b.call("Emulation.setDeviceMetricsOverride", session=True, width=1400, height=1100,
                        deviceScaleFactor=1, mobile=False)
            page.b.until("document.getElementById('screen').width == 1280", what="the canvas at factor 2")
            page.idle()
            check(page.b.frame() == before, "a page twice as large shows the picture enlarged twice, unchanged")
            compare(page.run(steps), expected, played, "session 2")
            # Leaving through the exit button: the question, then the editor ends and the page says so.
            page.click(*EXIT)
            page.key("Enter", settle=False)
            try:
                page.b.until("Module.webExitCode === 0", timeout=10, what="the end")
                check(True, "the exit button ends the editor with 0")
            except AssertionError:
                check(False, "the exit button ends the editor with 0")
        finally:
            page.b.close()

        # Session 3: a browser in English, a profile of its own: the page follows its language
        # and draws what redmap play draws in English, the exit question too.
        english = os.path.join(work, "english")
        os.makedirs(os.path.join(english, "MAPS"))
        steps = [("shot", "start"), ("click",) + GRASS, ("drag", 150, 100, 300, 200), ("shot", "painted"),
                 ("answer", "cancel"), ("click",) + EXIT, ("look", "asked"), ("box", "Escape")]
        expected = play(a.redmap, a.data, english, steps, lang="en")
        page = Page(url, os.path.join(work, "english-profile"), lang="en-US")
        try:
            shots = page.run(steps)
            check(page.b.js("document.getElementById('download').textContent") == "Download map",
                  "the page's own buttons are in English too")
        finally:
            page.b.close()
        compare(shots, expected, english, "session 3 (English)")
        russian = play(a.redmap, a.data, english, [("shot", "russian")])
        check(frame_mismatches(shots["start"], russian["russian"]) > 0, "the English page is not the Russian one")
        check(shots["asked"] != shots["painted"], "the exit question is drawn over the English screen")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
