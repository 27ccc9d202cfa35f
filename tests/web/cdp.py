"""Headless Chromium driven over its DevTools pipe (fd 3 in, fd 4 out, NUL-separated JSON), in real
time, with a profile folder of its own. Standard library only."""

import base64
import json
import os
import shutil
import subprocess
import time


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("no chromium on PATH (make deps installs it)")


class Browser:
    def __init__(self, url, profile, size=(800, 640), extra=()):
        os.makedirs(profile, exist_ok=True)
        args = [find_chromium(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--allow-file-access-from-files", "--remote-debugging-pipe",
                "--user-data-dir=" + profile, "--window-size=%d,%d" % size,
                "--no-default-browser-check", "--mute-audio", *extra]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append(url)
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()

        def fds():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds,
                                     stdout=subprocess.DEVNULL, stderr=open(os.path.join(profile, "chromium.log"), "w"),
                                     close_fds=True)
        # fds() gives the child its two ends as 3 and 4 (kept open past the closing of the rest).
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b""
        self._next = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = [t for t in targets if t["type"] == "page"]
        if not page:
            page = [{"targetId": self.call("Target.createTarget", url=url)["targetId"]}]
        self.session = self.call("Target.attachToTarget", targetId=page[0]["targetId"],
                                 flatten=True)["sessionId"]
        self.call("Runtime.enable", session=True)
        self.call("Page.enable", session=True)

    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_chrome, data):]

    def _read(self, timeout):
        import select
        while b"\0" not in self._buffer:
            ready, _, _ = select.select([self._from_chrome], [], [], timeout)
            if not ready:
                raise TimeoutError("no answer from chromium")
            chunk = os.read(self._from_chrome, 1 << 20)
            if not chunk:
                raise EOFError("chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, timeout=30, **params):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self._send(message)
        while True:
            answer = self._read(timeout)
            if answer.get("id") == self._next:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def js(self, expression, timeout=30):
        r = self.call("Runtime.evaluate", session=True, timeout=timeout, expression=expression,
                      returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    def until(self, expression, timeout=20, what=None):
        end = time.monotonic() + timeout
        while True:
            try:
                value = self.js(expression)
            except RuntimeError:  # the page is not there yet
                value = None
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for " + (what or expression))
            time.sleep(0.02)

    def frame(self):
        """The 640 x 480 picture as the page shows it: RGBA bytes."""
        return base64.b64decode(self.js("Module.webFrame()"))

    # --- input, through the browser's own event path ---
    def mouse(self, kind, x, y, button="none", clicks=0, buttons=0):
        self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button=button,
                  clickCount=clicks, buttons=buttons)

    def key(self, kind, code, key="", vk=0, text=None, modifiers=0):
        params = dict(type=kind, code=code, key=key, windowsVirtualKeyCode=vk,
                      nativeVirtualKeyCode=vk, modifiers=modifiers)
        if text is not None:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", session=True, **params)

    def close(self, kill=False):
        """Ends the browser: in order, or with `kill` at once, as a crash or a closed lid would."""
        if kill:
            self.proc.kill()
        try:
            if not kill:
                self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        for fd in (self._to_chrome, self._from_chrome):
            try:
                os.close(fd)
            except OSError:
                pass

