"""A small client of Chromium's DevTools protocol: starts headless Chromium, opens one page and
sends it commands; console lines and uncaught exceptions of the page are collected as they come."""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import PIL.Image

import protocol


class BrowserUnavailable(Exception):
    """Chromium is not installed or does not start here."""


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Page(protocol.Connection):
    """One page over the DevTools protocol: console lines and uncaught exceptions come as events."""

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.log.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.errors.append(details.get("exception", {}).get("description", details.get("text", "")))

    def _error_of(self, message):
        return str(message["error"]) if "error" in message else None

    def evaluate(self, expression, timeout=30):
        """The value of `expression` in the page. It gives the page no user activation (a gesture
        would let it start audio or go full screen), so the page sees only the test's touches."""
        result = self.send("Runtime.evaluate", timeout=timeout, expression=expression,
                           returnByValue=True, awaitPromise=True, userGesture=False)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, scale=1.0):
        """The page as drawn now; `scale` below 1 takes a smaller picture, faster."""
        params = {"format": "png", "optimizeForSpeed": True}
        if scale != 1.0:
            metrics = self.send("Page.getLayoutMetrics")["cssVisualViewport"]
            params["clip"] = {"x": 0, "y": 0, "width": metrics["clientWidth"],
                              "height": metrics["clientHeight"], "scale": scale}
        data = self.send("Page.captureScreenshot", **params)["data"]
        return Image.from_png(base64.b64decode(data))

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def touches(self, kind, points):
        """Several fingers at once: `points` are (id, x, y) in CSS pixels, those still down."""
        self.send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": ident} for ident, x, y in points])


ANDROID = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/120.0.0.0 Mobile Safari/537.36")


class Browser:
    """Headless Chromium with WebGL in software, one page, a phone's viewport and touch only: touch
    events and no mouse, an Android browser's user agent."""

    def __init__(self, width=412, height=860, scale=2, timeout=60):
        self.chromium = find_chromium()
        if not self.chromium:
            raise BrowserUnavailable("no chromium on PATH (the bootstrap installs Debian's chromium)")
        self.profile = tempfile.mkdtemp(prefix="starwisp-chromium-")
        args = [self.chromium, "--headless", "--no-sandbox", "--use-gl=swiftshader",
                "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
                f"--user-data-dir={self.profile}", f"--window-size={width},{height}", "about:blank"]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                err = self.process.stderr.read().decode(errors="replace").strip().splitlines()
                self.close()
                raise BrowserUnavailable("chromium exited at start: " + (err[-1] if err else "no message"))
            if time.monotonic() > deadline:
                self.close()
                raise BrowserUnavailable(f"chromium did not open its DevTools port in {timeout} s")
            time.sleep(0.05)
        self.port = int(open(port_file).read().split()[0])
        self.timeout = timeout
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=timeout) as answer:
            pages = [t for t in json.load(answer) if t.get("type") == "page"]
        self.page = self._phone(Page(pages[0]["webSocketDebuggerUrl"], timeout), width, height, scale)
        self.others = []

    @staticmethod
    def _phone(page, width, height, scale):
        page.send("Runtime.enable")
        page.send("Page.enable")
        page.send("Log.enable")
        page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.send("Emulation.setUserAgentOverride", userAgent=ANDROID, platform="Linux armv8l")
        return page

    def new_page(self, width, height, scale):
        """A second tab of the same browser (same storage), as a phone too."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=self.timeout) as a:
            target = json.load(a)
        page = self._phone(Page(target["webSocketDebuggerUrl"], self.timeout), width, height, scale)
        page.target = target["id"]
        self.others.append(page)
        return page

    def close_page(self, page):
        page.close()
        self.others.remove(page)
        urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{page.target}", timeout=self.timeout).close()

    def close(self):
        for page in getattr(self, "others", []):
            page.close()
        if getattr(self, "page", None):
            self.page.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Image:
    """An RGB picture decoded from a PNG (what the browsers' screenshots are)."""

    def __init__(self, picture):
        self.picture = picture.convert("RGB")
        self.width, self.height = self.picture.size
        self.data = self.picture.tobytes()

    @staticmethod
    def from_png(data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        return Image(PIL.Image.open(io.BytesIO(data)))

    def scaled(self, factor):
        """The picture at `factor` of its size (a quick look, nearest pixels)."""
        if factor == 1.0:
            return self
        size = (max(1, round(self.width * factor)), max(1, round(self.height * factor)))
        return Image(self.picture.resize(size, PIL.Image.NEAREST))

    def save(self, path):
        self.picture.save(path)

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def pixels(self, step=1):
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                yield x, y, self.pixel(x, y)
