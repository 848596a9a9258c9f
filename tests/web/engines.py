"""The browser engines the web build is tested in, behind one small interface, so that the same test
steps run in each:

- Chromium, headless, over the DevTools protocol (cdp.py): a phone viewport, touch events;
- Firefox (Debian's firefox-esr) over WebDriver BiDi, under Xvfb (headless Firefox has no WebGL):
  a phone viewport with its pixel density, touch pointers (touch events reach the page);
- WebKit (WebKitGTK's MiniBrowser driven by WebKitWebDriver), under Xvfb (it has no headless mode):
  the window sized as a phone, the pixel density fixed when the driver starts (GDK_SCALE); its touch
  pointers reach the page as mouse events, which the game takes the same way.

Each engine: goto(url), js(expression) (awaited, returned through JSON), wait_for(expression),
screenshot() (a cdp.Image), touch("start" | "move" | "end", x, y) in CSS pixels, close().
A browser that cannot start raises EngineUnavailable; the caller decides whether that fails."""

import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import cdp

MINIBROWSER_PATHS = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                     "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser"]


class EngineUnavailable(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stop(process, wait=10):
    """Ends a process this module started, and the children in its process group."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(wait)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class VirtualDisplay:
    """An Xvfb of its own on a free display number, as tall as a phone at density 3."""

    def __init__(self, width=1170, height=2532):
        if not shutil.which("Xvfb"):
            raise EngineUnavailable("no Xvfb (the bootstrap installs xvfb)")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            stop(self.process)
            raise EngineUnavailable("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        stop(self.process)


class Engine:
    name = "?"

    def wait_for(self, expression, timeout=60, interval=0.05):
        """The first truthy value of `expression`, polled; None after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.js(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                return None
            time.sleep(interval)

    def first_frame(self, timeout=60):
        """Whether the game drew its first frame within `timeout` seconds."""
        return bool(self.wait_for("typeof Browser == 'object' && Browser.mainLoop.currentFrameNumber > 0", timeout))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Chromium(Engine):
    name = "chromium"

    def __init__(self, width=390, height=844, scale=3):
        try:
            self.browser = cdp.Browser(width=width, height=height, scale=scale)
        except cdp.BrowserUnavailable as why:
            raise EngineUnavailable(str(why))
        self.page = self.browser.page

    def goto(self, url):
        self.page.send("Page.navigate", url=url)
        self.page.pump(0.1)

    def js(self, expression):
        text = self.page.evaluate(f"(async () => JSON.stringify(await ({expression})))()")
        return None if text is None else json.loads(text)

    def screenshot(self):
        return self.page.screenshot()

    def touch(self, kind, x, y):
        self.page.touch({"start": "touchStart", "move": "touchMove", "end": "touchEnd"}[kind], x, y)

    def close(self):
        self.browser.close()


class Firefox(Engine):
    """firefox-esr with its own profile under Xvfb, over WebDriver BiDi (Debian has no geckodriver)."""

    name = "firefox"

    def __init__(self, width=390, height=844, scale=3, timeout=60):
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        if not binary:
            raise EngineUnavailable("no firefox-esr on PATH (the bootstrap installs it)")
        import websocket

        self.display = VirtualDisplay()
        self.profile = tempfile.mkdtemp(prefix="starwisp-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # No full screen (it would resize the real window), no look-ups of remote settings.
            f.write('user_pref("full-screen-api.enabled", false);\n'
                    'user_pref("services.settings.server", "data:,#none/v1");\n'
                    'user_pref("browser.shell.checkDefaultBrowser", false);\n'
                    'user_pref("datareporting.policy.dataSubmissionEnabled", false);\n'
                    'user_pref("app.update.disabledForTesting", true);\n')
        port = free_port()
        env = dict(os.environ, DISPLAY=self.display.display, MOZ_REMOTE_SETTINGS_DEVTOOLS="1")
        self.process = subprocess.Popen([binary, "--remote-debugging-port", str(port), "--profile", self.profile,
                                         "--no-remote", "about:blank"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True, start_new_session=True)
        deadline = time.monotonic() + timeout
        while True:
            line = self.process.stderr.readline()
            if "WebDriver BiDi listening" in line:
                break
            if not line or time.monotonic() > deadline:
                self.close()
                raise EngineUnavailable("firefox did not open WebDriver BiDi: " + (line.strip() or "it exited"))
        # Firefox keeps writing to stderr: drain it so that it never blocks.
        self._drain = subprocess.Popen(["cat"], stdin=self.process.stderr, stdout=subprocess.DEVNULL)
        self.ws = websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=timeout,
                                              suppress_origin=True)
        self.next_id = 0
        self.log = []
        self.send("session.new", capabilities={})
        self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
        self.send("session.subscribe", events=["log.entryAdded"])
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height}, devicePixelRatio=scale)

    def send(self, method, timeout=60, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.ws.settimeout(max(0.05, deadline - time.monotonic()))
            message = json.loads(self.ws.recv())
            if message.get("method") == "log.entryAdded":
                self.log.append(message["params"].get("text", ""))
            if message.get("id") == ident:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message["result"]
        raise TimeoutError(f"{method}: no answer in {timeout} s")

    def goto(self, url):
        self.send("browsingContext.navigate", context=self.context, url=url, wait="none")

    def js(self, expression):
        result = self.send("script.evaluate", expression=f"(async () => JSON.stringify(await ({expression})))()",
                           target={"context": self.context}, awaitPromise=True, userActivation=False)
        if result.get("type") == "exception":
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        value = result["result"].get("value")
        return None if value is None else json.loads(value)

    def screenshot(self):
        data = self.send("browsingContext.captureScreenshot", context=self.context)["data"]
        return cdp.Image.from_png(base64.b64decode(data))

    def touch(self, kind, x, y):
        steps = {"start": [{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0}],
                 "move": [{"type": "pointerMove", "x": round(x), "y": round(y)}],
                 "end": [{"type": "pointerUp", "button": 0}]}[kind]
        self.send("input.performActions", context=self.context,
                  actions=[{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps}])

    def close(self):
        if getattr(self, "ws", None):
            try:
                self.send("browser.close", timeout=10)
            except Exception:
                pass
            self.ws.close()
            self.ws = None
        stop(getattr(self, "process", None))
        if getattr(self, "_drain", None):
            self._drain.wait()
        if getattr(self, "display", None):
            self.display.close()
        shutil.rmtree(getattr(self, "profile", ""), ignore_errors=True)


class WebKit(Engine):
    """WebKitGTK's MiniBrowser under Xvfb, through WebKitWebDriver (WebDriver classic)."""

    name = "webkit"

    def __init__(self, width=390, height=844, scale=3, timeout=60):
        driver = shutil.which("WebKitWebDriver")
        minibrowser = next((p for p in MINIBROWSER_PATHS if os.path.exists(p)), None)
        if not driver or not minibrowser:
            raise EngineUnavailable("no WebKitWebDriver or MiniBrowser (the bootstrap installs webkit2gtk-driver)")
        self.display = VirtualDisplay()
        port = free_port()
        self.base = f"http://127.0.0.1:{port}"
        env = dict(os.environ, DISPLAY=self.display.display, GDK_SCALE=str(scale))
        self.process = subprocess.Popen([driver, f"--port={port}", "--replace-on-new-session"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.call("GET", "/status", timeout=2)
                break
            except (urllib.error.URLError, ConnectionError):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise EngineUnavailable("WebKitWebDriver did not start")
                time.sleep(0.05)
        caps = {"capabilities": {"alwaysMatch": {"browserName": "MiniBrowser", "webkitgtk:browserOptions": {
            "binary": minibrowser, "args": ["--automation", "--full-screen", "--enable-fullscreen=false"]}}}}
        self.session = "/session/" + self.call("POST", "/session", caps, timeout=timeout)["sessionId"]
        # Without a window manager the window keeps the size it is given: the page is this size.
        self.call("POST", self.session + "/window/rect", {"width": width, "height": height})

    def call(self, method, path, body=None, timeout=60):
        request = urllib.request.Request(self.base + path, method=method, headers={"Content-Type": "application/json"},
                                         data=None if body is None else json.dumps(body).encode())
        try:
            with urllib.request.urlopen(request, timeout=timeout) as answer:
                return json.loads(answer.read()).get("value")
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"{method} {path}: {e.code} {e.read().decode(errors='replace')[:300]}")

    def goto(self, url):
        # Navigation waits for the page to load; the game goes on loading after that.
        self.call("POST", self.session + "/url", {"url": url})

    def js(self, expression):
        script = ("const done = arguments[arguments.length - 1];"
                  f"(async () => JSON.stringify(await ({expression})))().then(done, (e) => done({{error: String(e)}}));")
        value = self.call("POST", self.session + "/execute/async", {"script": script, "args": []})
        if isinstance(value, dict) and "error" in value:
            raise RuntimeError(f"{expression}: {value['error']}")
        return None if value is None else json.loads(value)

    def screenshot(self):
        return cdp.Image.from_png(base64.b64decode(self.call("GET", self.session + "/screenshot")))

    def touch(self, kind, x, y):
        steps = {"start": [{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0}],
                 "move": [{"type": "pointerMove", "x": round(x), "y": round(y)}],
                 "end": [{"type": "pointerUp", "button": 0}]}[kind]
        self.call("POST", self.session + "/actions",
                  {"actions": [{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps}]})

    def close(self):
        if getattr(self, "session", None):
            try:
                self.call("DELETE", self.session, timeout=10)
            except Exception:
                pass
            self.session = None
        stop(getattr(self, "process", None))  # MiniBrowser is in the driver's process group
        if getattr(self, "display", None):
            self.display.close()


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
