"""The browser engines the web build is tested in, behind one interface, so that each test is written
once and runs in all three:

- Chromium, headless, over the DevTools protocol (cdp.py): the phone's viewport and density by
  device-metrics emulation (mobile, with its orientation), touch by the protocol's touch events
  (trusted, with touch emulation on), an Android browser's user agent;
- Firefox (Debian's firefox-esr) over WebDriver BiDi, under Xvfb (headless Firefox has no WebGL):
  the viewport and density by `browsingContext.setViewport`, touch by `input.performActions` with
  touch pointers (trusted touch events and touch pointer events reach the page);
- WebKit (WebKitGTK's MiniBrowser driven by WebKitWebDriver, WebDriver classic), under Xvfb (it has
  no headless mode): the window sized as the phone, the density fixed when the driver starts
  (GDK_SCALE). Its touch pointers reach the page as mouse events, so touch is made in the page:
  pointer events and TouchEvents built with document.createTouch, as a phone's finger sends them,
  but untrusted (they cannot start sound or full screen). `press` is the driver's own pointer, a
  trusted gesture. MiniBrowser's --full-screen hides its toolbar. WebDriver classic has no console and no way to run a script before the page's,
  so the Site that serves the page writes those scripts into index.html, with one that keeps the
  console lines and uncaught exceptions for the driver to read.

One browser (`Engine`, started for one phone size and density, with the Site it is tested on) holds
tabs (`Tab`); a tab: preload(scripts) (run before the page's own on every later load), goto(url),
js(expression) (awaited, returned through JSON), wait_for(expression), first_frame(), log and errors
with wait_for_log(predicate) and pump(seconds), screenshot(scale) (a cdp.Image in device pixels),
touch(fingers) (the fingers down now, (id, x, y) in CSS pixels), press(x, y), viewport(width,
height), to_front(), clear_storage(site). `Tab.cannot` names what the engine cannot do here, with
the reason. The engine's goto, js, first_frame and screenshot act on its first tab. A
browser that cannot start raises EngineUnavailable; the caller decides whether that fails."""

import base64
import functools
import http.server
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

import cdp
import protocol

MINIBROWSER_PATHS = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                     "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser"]

# What an engine cannot do here, by name, in `Tab.cannot`.
FULL_SCREEN = "full screen"  # the page's full-screen request on a tap
TOUCH_GESTURE = "touch gesture"  # a touch that counts as the player's gesture (starts sound)
CLEAR_SITE_DATA = "clear site data"  # the browser's own clearing of an origin's storage
# Where the protocol has no command that clears a site's storage, clear_storage deletes its
# databases from a page of the site.
NO_CLEAR_COMMAND = ("the protocol has no command that clears a site's storage{}, so the page deletes the "
                    "database instead: the game gives up its connection on the deletion's version change, "
                    "where a browser's clearing closes it under the game")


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


class Site:
    """A folder served on 127.0.0.1 for a test run, quietly. `early` holds scripts that the page's
    index.html carries before its own, for an engine that cannot run them first itself; the page is
    then never cached, and has no service worker (its bytes are not the build's any more). BLANK is an
    empty page of the site's origin."""

    BLANK = "__blank.html"

    def __init__(self, folder):
        self.folder = folder
        self.early = []
        handler = functools.partial(_SiteHandler, site=self, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def page_with_early_scripts(self):
        with open(os.path.join(self.folder, "index.html"), encoding="utf-8") as f:
            page = f.read()
        scripts = "".join("<script>" + s.replace("</", "<\\/") + "</script>\n" for s in self.early)
        return page.replace("<head>\n", "<head>\n" + scripts, 1).encode()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class _SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, site, **kwargs):
        self.site = site
        super().__init__(*args, **kwargs)

    def do_GET(self):
        if urllib.parse.urlsplit(self.path).path == "/" + Site.BLANK:
            return self._send(b"<!doctype html><title>blank</title>")
        if self.site.early and urllib.parse.urlsplit(self.path).path in ("/", "/index.html"):
            return self._send(self.site.page_with_early_scripts())
        super().do_GET()

    def _send(self, body):
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


# Clears what the page's origin keeps in IndexedDB, from a page of that origin: a game that holds a
# database open gives it up on the deletion's version change, as when a browser clears site data.
CLEAR_INDEXEDDB = """(async () => {
  const names = (await indexedDB.databases()).map((d) => d.name);
  for (const name of names)
    await new Promise((done, fail) => {
      const request = indexedDB.deleteDatabase(name);
      request.onsuccess = () => done();
      request.onerror = () => fail(request.error);
      request.onblocked = () => setTimeout(() => fail(new Error(name + ': still held open')), 5000);
    });
  return names;
})()"""


def _wrapped(expression):
    """`expression`, awaited and handed back as JSON text, so that every engine returns the same."""
    return f"(async () => JSON.stringify(await ({expression})))()"


def _unwrapped(text):
    return None if text is None else json.loads(text)


class Tab:
    """One tab of a browser as the tests drive it."""

    cannot = {}  # what this engine cannot do here: {FULL_SCREEN: "why", ...}
    # Whether the page has a change of `touch` in a frame after the last one's, as a phone's
    # browser hands them over; otherwise the page has it at once, and a caller that lifts a finger
    # in the frame after its last move waits for that frame.
    touch_per_frame = False

    def __init__(self, engine):
        self.engine = engine
        self.log = []
        self.errors = []
        self.fingers = {}  # the fingers down: {id: (x, y)}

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

    def wait_for_log(self, predicate, timeout):
        """The first console line (from any seen so far) that satisfies `predicate`, or None."""
        return protocol.first_line(self.log, predicate, timeout, self._take_events)

    def pump(self, seconds):
        """Takes the page's events for `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._take_events(deadline)

    def touch(self, fingers):
        """The fingers down from now on, as (id, x, y) in CSS pixels: those that were not down touch
        the screen, those that are no longer listed are lifted, the others move."""
        now = {ident: (x, y) for ident, x, y in fingers}
        started = {i: p for i, p in now.items() if i not in self.fingers}
        moved = {i: p for i, p in now.items() if i in self.fingers and self.fingers[i] != p}
        lifted = {i: p for i, p in self.fingers.items() if i not in now}
        self._touch(started, moved, lifted, now)
        self.fingers = now

    def press(self, x, y):
        """A tap that the browser takes as the player's gesture."""
        self.touch([(1, x, y)])
        time.sleep(0.05)
        self.touch([])

    def clear_storage(self, site):
        """Clears what `site`'s origin keeps in IndexedDB, from a page of that origin (its blank page
        when this tab is elsewhere)."""
        if self.js("location.origin") != site.url.rstrip("/"):
            self.goto(site.url + Site.BLANK)
            if not self.wait_for(f"location.href == {json.dumps(site.url + Site.BLANK)} && "
                                 "document.readyState == 'complete'", 20):
                raise RuntimeError(f"{site.url}{Site.BLANK} did not open")
        self.js(CLEAR_INDEXEDDB)


class Engine:
    """One browser: its first tab, and the others that a test opens."""

    name = "?"
    touch_path = viewport_path = "?"  # how touch and the phone's viewport are made, for the report

    def __init__(self, width, height, scale):
        self.width, self.height, self.scale = width, height, scale
        self.tab = None
        self.others = []

    def new_tab(self):
        """A second tab of the same browser (same storage), as the same phone."""
        tab = self._new_tab()
        self.others.append(tab)
        return tab

    def close_tab(self, tab):
        self.others.remove(tab)
        tab.close()

    def goto(self, url):
        self.tab.goto(url)

    def js(self, expression):
        return self.tab.js(expression)

    def wait_for(self, expression, timeout=60, interval=0.05):
        return self.tab.wait_for(expression, timeout, interval)

    def first_frame(self, timeout=60):
        return self.tab.first_frame(timeout)

    def screenshot(self, scale=1.0):
        return self.tab.screenshot(scale)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# ---- Chromium ---------------------------------------------------------------------------------------

class ChromiumTab(Tab):
    touch_per_frame = True  # a moving finger reaches the page at the start of a frame, a lift after it
    def __init__(self, engine, page):
        super().__init__(engine)
        self.page = page
        self.log, self.errors = page.log, page.errors
        self.preloads = []
        self.target = None
        self.viewport(engine.width, engine.height)

    def preload(self, scripts):
        for ident in self.preloads:
            self.page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=ident)
        self.preloads = [self.page.send("Page.addScriptToEvaluateOnNewDocument", source=s)["identifier"]
                         for s in scripts]

    def goto(self, url):
        self.page.send("Page.navigate", url=url)
        self.page.pump(0.1)

    def js(self, expression):
        return _unwrapped(self.page.evaluate(_wrapped(expression)))

    def _take_events(self, deadline):
        self.page._read(deadline)

    def screenshot(self, scale=1.0):
        return self.page.screenshot(scale)

    def _touch(self, started, moved, lifted, now):
        points = [{"x": x, "y": y, "id": ident} for ident, (x, y) in now.items()]
        if moved and not started and not lifted:
            self.page.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=points)
        if started:  # the protocol works out from the list which fingers are new, moved or gone
            self.page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=points)
        if lifted:
            self.page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=points)

    def viewport(self, width, height):
        portrait = height >= width
        self.page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                       deviceScaleFactor=self.engine.scale, mobile=True,
                       screenOrientation={"type": "portraitPrimary" if portrait else "landscapePrimary",
                                          "angle": 0 if portrait else 90})

    def to_front(self):
        self.page.send("Page.bringToFront")

    def clear_storage(self, site):
        self.page.send("Storage.clearDataForOrigin", origin=site.url.rstrip("/"), storageTypes="indexeddb")

    def close(self):
        if self.page is self.engine.page:
            self.page.close()
        else:
            self.engine.browser.close_page(self.page)


class Chromium(Engine):
    name = "chromium"
    touch_path = "the DevTools protocol's touch events (Input.dispatchTouchEvent), trusted, touch emulation on"
    viewport_path = "device-metrics emulation (mobile, with the screen's orientation), an Android user agent"

    def __init__(self, width=390, height=844, scale=3, site=None):
        super().__init__(width, height, scale)
        try:
            self.browser = cdp.Browser(width=width, height=height, scale=scale)
        except cdp.BrowserUnavailable as why:
            raise EngineUnavailable(str(why))
        self.page = self.browser.page
        self.tab = ChromiumTab(self, self.page)

    def _new_tab(self):
        return ChromiumTab(self, self.browser.new_page(self.width, self.height, self.scale))

    def close(self):
        self.browser.close()


# ---- Firefox ----------------------------------------------------------------------------------------

class BiDi(protocol.Connection):
    """WebDriver BiDi: console lines and exceptions come as log entries, each for the tab it came from."""

    def __init__(self, ws_url, timeout):
        super().__init__(ws_url, timeout)
        self.tabs = {}  # browsing context id: FirefoxTab

    def _event(self, method, params):
        if method != "log.entryAdded":
            return
        tab = self.tabs.get(params.get("source", {}).get("context"))
        if tab:
            (tab.errors if params.get("type") == "javascript" else tab.log).append(params.get("text", ""))

    def _error_of(self, message):
        return f"{message.get('error')}: {message.get('message')}" if message.get("type") == "error" else None


class FirefoxTab(Tab):
    cannot = {CLEAR_SITE_DATA: NO_CLEAR_COMMAND.format(" (WebDriver BiDi's storage module deletes cookies only)"),
              FULL_SCREEN: "Firefox here denies the page's full-screen request (\"Fullscreen request denied\") "
                           "after WebDriver BiDi's touches and clicks alike, even with full-screen-api.enabled "
                           "on and allow-trusted-requests-only off, with or without a window manager; the pref "
                           "stays off, so that a granted request cannot resize the real window"}

    def __init__(self, engine, context):
        super().__init__(engine)
        self.bidi, self.context = engine.bidi, context
        self.bidi.tabs[context] = self
        self.preloads = []
        self.viewport(engine.width, engine.height)

    def preload(self, scripts):
        for ident in self.preloads:
            self.bidi.send("script.removePreloadScript", script=ident)
        self.preloads = [self.bidi.send("script.addPreloadScript", functionDeclaration="() => {\n" + s + "\n}",
                                        contexts=[self.context])["script"] for s in scripts]

    def goto(self, url):
        self.bidi.send("browsingContext.navigate", context=self.context, url=url, wait="none")

    def js(self, expression):
        result = self.bidi.send("script.evaluate", expression=_wrapped(expression), target={"context": self.context},
                                awaitPromise=True, userActivation=False)
        if result.get("type") == "exception":
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return _unwrapped(result["result"].get("value"))

    def _take_events(self, deadline):
        self.bidi._read(deadline)

    def screenshot(self, scale=1.0):
        data = self.bidi.send("browsingContext.captureScreenshot", context=self.context)["data"]
        return cdp.Image.from_png(base64.b64decode(data)).scaled(scale)

    def _touch(self, started, moved, lifted, now):
        # One source per finger; each tick moves every finger at once. A finger that touches the
        # screen is first put where it lands (a touch pointer that is up sends nothing).
        first = lambda x, y: {"type": "pointerMove", "x": round(x), "y": round(y)}
        sources = []
        for ident, (x, y) in started.items():
            sources.append((ident, [first(x, y), {"type": "pointerDown", "button": 0}]))
        for ident, (x, y) in moved.items():
            sources.append((ident, [first(x, y)]))
        for ident in lifted:
            sources.append((ident, [{"type": "pointerUp", "button": 0}]))
        ticks = max(len(steps) for _, steps in sources)
        self.bidi.send("input.performActions", context=self.context, actions=[
            {"type": "pointer", "id": f"finger{ident}", "parameters": {"pointerType": "touch"},
             "actions": steps + [{"type": "pause", "duration": 0}] * (ticks - len(steps))}
            for ident, steps in sources])

    def viewport(self, width, height):
        self.bidi.send("browsingContext.setViewport", context=self.context,
                       viewport={"width": width, "height": height}, devicePixelRatio=self.engine.scale)

    def to_front(self):
        self.bidi.send("browsingContext.activate", context=self.context)

    def close(self):
        self.bidi.send("browsingContext.close", context=self.context)
        self.bidi.tabs.pop(self.context, None)


class Firefox(Engine):
    """firefox-esr with its own profile under Xvfb, over WebDriver BiDi (Debian has no geckodriver),
    with a PulseAudio server of its own that plays into nothing (without a sound server Firefox's
    audio never starts)."""

    name = "firefox"
    touch_path = "WebDriver BiDi's input.performActions with touch pointers, trusted touch events"
    viewport_path = "browsingContext.setViewport with the device pixel ratio"

    def __init__(self, width=390, height=844, scale=3, site=None, timeout=60):
        super().__init__(width, height, scale)
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        if not binary:
            raise EngineUnavailable("no firefox-esr on PATH (the bootstrap installs it)")
        import websocket

        self.display = VirtualDisplay()
        self.profile = tempfile.mkdtemp(prefix="starwisp-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # No full screen (it would resize the real window), touch events as on a phone, no
            # look-ups of remote settings.
            f.write('user_pref("full-screen-api.enabled", false);\n'
                    'user_pref("dom.w3c_touch_events.enabled", 1);\n'  # the page sees touch support
                    'user_pref("services.settings.server", "data:,#none/v1");\n'
                    'user_pref("browser.shell.checkDefaultBrowser", false);\n'
                    'user_pref("datareporting.policy.dataSubmissionEnabled", false);\n'
                    'user_pref("app.update.disabledForTesting", true);\n')
        self.sound = SilentSoundServer(self.profile)
        port = free_port()
        env = dict(os.environ, DISPLAY=self.display.display, MOZ_REMOTE_SETTINGS_DEVTOOLS="1", **self.sound.env)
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
        try:
            self.bidi = BiDi(f"ws://127.0.0.1:{port}/session", timeout)
        except (OSError, websocket.WebSocketException) as why:
            self.close()
            raise EngineUnavailable(f"firefox's WebDriver BiDi did not answer: {why}")
        self.bidi.send("session.new", capabilities={})
        self.bidi.send("session.subscribe", events=["log.entryAdded"])
        self.tab = FirefoxTab(self, self.bidi.send("browsingContext.getTree")["contexts"][0]["context"])

    def _new_tab(self):
        return FirefoxTab(self, self.bidi.send("browsingContext.create", type="tab")["context"])

    def close(self):
        if getattr(self, "bidi", None):
            try:
                self.bidi.send("browser.close", timeout=10)
            except Exception:
                pass
            self.bidi.close()
            self.bidi = None
        stop(getattr(self, "process", None))
        if getattr(self, "_drain", None):
            self._drain.wait()
        if getattr(self, "sound", None):
            self.sound.close()
        if getattr(self, "display", None):
            self.display.close()
        shutil.rmtree(getattr(self, "profile", ""), ignore_errors=True)


class SilentSoundServer:
    """A PulseAudio server of one browser's own, with one sink that plays into nothing, reached through
    a socket in `folder` (`env` holds what the browser needs to find it)."""

    def __init__(self, folder, timeout=20):
        if not shutil.which("pulseaudio"):
            raise EngineUnavailable("no pulseaudio (the bootstrap installs it: Firefox's audio needs a sound server)")
        self.runtime = os.path.join(folder, "pulse-runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.env = {"XDG_RUNTIME_DIR": self.runtime, "PULSE_RUNTIME_PATH": os.path.join(self.runtime, "pulse")}
        env = dict(os.environ, HOME=folder, **self.env)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=stderr",
             "-L", "module-native-protocol-unix", "-L", "module-null-sink"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        socket_path = os.path.join(self.env["PULSE_RUNTIME_PATH"], "native")
        deadline = time.monotonic() + timeout
        while not os.path.exists(socket_path):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise EngineUnavailable("pulseaudio did not start")
            time.sleep(0.05)

    def close(self):
        stop(self.process)


# ---- WebKit -----------------------------------------------------------------------------------------

# What the Site writes into the page for WebKit, before everything else: the console's lines and the
# uncaught exceptions, kept for the driver, and touches made as a phone's finger sends them.
WEBKIT_PAGE = r"""
window.__engine = { log: [], errors: [] };
(() => {
  for (const kind of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[kind];
    console[kind] = function (...args) {
      __engine.log.push(args.map(String).join(' '));
      return original.apply(this, args);
    };
  }
  addEventListener('error', (e) => __engine.errors.push(String(e.error || e.message)));
  addEventListener('unhandledrejection', (e) => __engine.errors.push('unhandled rejection: ' + e.reason));
  // This page's bytes are not the build's (these lines), so a service worker would refuse them.
  delete Navigator.prototype.serviceWorker;

  // A finger: a touch pointer's event, then the touch event, on the element it first touched. Each
  // change of one finger is one event, as when fingers touch, move and lift one at a time.
  const down = new Map();  // id: {target, x, y}
  let primary = null;
  const touchOf = (id, f) => document.createTouch(window, f.target, id, f.x, f.y, f.x, f.y);
  const list = (entries) => document.createTouchList(...entries.map(([id, f]) => touchOf(id, f)));
  const send = (pointerType, touchType, id, f) => {
    const at = { bubbles: true, cancelable: true, composed: true, clientX: f.x, clientY: f.y, screenX: f.x, screenY: f.y };
    f.target.dispatchEvent(new PointerEvent(pointerType, { ...at, pointerId: 10 + id, pointerType: 'touch',
      isPrimary: id === primary, width: 1, height: 1, pressure: pointerType === 'pointerup' ? 0 : 0.5,
      button: pointerType === 'pointermove' ? -1 : 0, buttons: pointerType === 'pointerup' ? 0 : 1 }));
    const all = [...down.entries()];
    f.target.dispatchEvent(new TouchEvent(touchType, { ...at, touches: list(all),
      targetTouches: list(all.filter(([, g]) => g.target === f.target)), changedTouches: list([[id, f]]) }));
  };
  __engine.touch = (started, moved, lifted) => {
    // A finger that this page never saw go down (it went down on the page before) is left out.
    for (const [id, x, y] of moved) {
      const f = down.get(id);
      if (!f) continue;
      Object.assign(f, { x, y });
      send('pointermove', 'touchmove', id, f);
    }
    for (const [id, x, y] of started) {
      const f = { target: document.elementFromPoint(x, y) || document.documentElement, x, y };
      if (down.size === 0) primary = id;
      down.set(id, f);
      send('pointerdown', 'touchstart', id, f);
    }
    for (const [id, x, y] of lifted) {
      const f = down.get(id);
      if (!f) continue;
      down.delete(id);
      Object.assign(f, { x, y });
      send('pointerup', 'touchend', id, f);
    }
  };
})();
"""


class WebKitTab(Tab):
    cannot = {CLEAR_SITE_DATA: NO_CLEAR_COMMAND.format(" (WebDriver classic)"),
              FULL_SCREEN: "MiniBrowser takes the page full screen (from the driver's tap), but when the page "
                           "leaves it (at the next load) MiniBrowser's window leaves its own full screen too: its "
                           "toolbar comes back and the page shrinks to 447x806, no longer the phone's; so the "
                           "page's request is switched off (--enable-fullscreen=false)",
              TOUCH_GESTURE: "WebKitWebDriver delivers touch pointers as mouse events, and touches made in the "
                             "page are untrusted, which a browser never takes as the player's gesture"}

    def __init__(self, engine, handle):
        super().__init__(engine)
        self.handle = handle
        self.early = []
        self.viewport(engine.width, engine.height)

    def call(self, method, path, body=None, timeout=60):
        """A WebDriver command addressed to this tab (the session's commands go to its current window)."""
        if self.engine.current != self.handle:
            self.engine.call("POST", "/window", {"handle": self.handle})
            self.engine.current = self.handle
        return self.engine.call(method, path, body, timeout)

    def preload(self, scripts):
        if self.engine.site is None:
            raise RuntimeError("WebKit runs scripts before the page's own only in a page that its Site serves")
        self.early = list(scripts)

    def goto(self, url):
        if self.engine.site:
            self.engine.site.early = [WEBKIT_PAGE] + self.early
        # Navigation waits for the page to load; the game goes on loading after that.
        self.call("POST", "/url", {"url": url})

    def js(self, expression):
        script = ("const done = arguments[arguments.length - 1];"
                  f"{_wrapped(expression)}.then(done, (e) => done({{error: String(e)}}));")
        value = self.call("POST", "/execute/async", {"script": script, "args": []})
        if isinstance(value, dict) and "error" in value:
            raise RuntimeError(f"{expression}: {value['error']}")
        return _unwrapped(value)

    def _take_events(self, deadline):
        time.sleep(max(0.0, min(0.05, deadline - time.monotonic())))
        try:
            taken = self.js("window.__engine ? [__engine.log.splice(0), __engine.errors.splice(0)] : null")
        except RuntimeError:  # the page is being replaced (a reload): its lines come with the next one
            return
        if taken:
            self.log.extend(taken[0])
            self.errors.extend(taken[1])

    def screenshot(self, scale=1.0):
        return cdp.Image.from_png(base64.b64decode(self.call("GET", "/screenshot"))).scaled(scale)

    def _touch(self, started, moved, lifted, now):
        rows = lambda fingers: [[ident, x, y] for ident, (x, y) in fingers.items()]
        self.js(f"__engine.touch({json.dumps(rows(started))}, {json.dumps(rows(moved))}, {json.dumps(rows(lifted))})")

    def press(self, x, y):
        # The driver's touch pointer, which arrives as a mouse: down and up are a trusted gesture.
        steps = [{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0},
                 {"type": "pause", "duration": 50}, {"type": "pointerUp", "button": 0}]
        self.call("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps}]})

    def viewport(self, width, height):
        # Without a window manager the window keeps the size it is given: the page is this size.
        self.call("POST", "/window/rect", {"width": width, "height": height})

    def to_front(self):
        self.call("POST", "/window", {"handle": self.handle})

    def close(self):
        self.call("DELETE", "/window")
        self.engine.current = None


class WebKit(Engine):
    """WebKitGTK's MiniBrowser under Xvfb, through WebKitWebDriver (WebDriver classic)."""

    name = "webkit"
    touch_path = ("pointer and touch events made in the page (document.createTouch), untrusted; the driver's "
                  "pointer (a mouse here) where a gesture must be trusted")
    viewport_path = "the window sized as the phone, the density from GDK_SCALE when the driver starts"

    def __init__(self, width=390, height=844, scale=3, site=None, timeout=60):
        super().__init__(width, height, scale)
        self.site = site
        self.current = None
        driver = shutil.which("WebKitWebDriver")
        minibrowser = next((p for p in MINIBROWSER_PATHS if os.path.exists(p)), None)
        if not driver or not minibrowser:
            raise EngineUnavailable("no WebKitWebDriver or MiniBrowser (the bootstrap installs webkit2gtk-driver)")
        # A screen that holds the window in both orientations: a window that does not fit loses
        # the focus when it is resized, and the game pauses as on a desktop.
        side = max(width, height) * scale
        self.display = VirtualDisplay(side, side)
        port = free_port()
        self.base = f"http://127.0.0.1:{port}"
        env = dict(os.environ, DISPLAY=self.display.display, GDK_SCALE=str(scale))
        self.process = subprocess.Popen([driver, f"--port={port}", "--replace-on-new-session"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.call("GET", "/status", timeout=2, in_session=False)
                break
            except (urllib.error.URLError, ConnectionError):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise EngineUnavailable("WebKitWebDriver did not start")
                time.sleep(0.05)
        caps = {"capabilities": {"alwaysMatch": {"browserName": "MiniBrowser", "webkitgtk:browserOptions": {
            "binary": minibrowser, "args": ["--automation", "--full-screen", "--enable-fullscreen=false"]}}}}
        self.session = "/session/" + self.call("POST", "/session", caps, timeout=timeout, in_session=False)["sessionId"]
        self.current = self.call("GET", "/window")
        self.tab = WebKitTab(self, self.current)

    def call(self, method, path, body=None, timeout=60, in_session=True):
        url = self.base + (self.session if in_session else "") + path
        request = urllib.request.Request(url, method=method, headers={"Content-Type": "application/json"},
                                         data=None if body is None else json.dumps(body).encode())
        try:
            with urllib.request.urlopen(request, timeout=timeout) as answer:
                return json.loads(answer.read()).get("value")
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"{method} {path}: {e.code} {e.read().decode(errors='replace')[:300]}")

    def _new_tab(self):
        return WebKitTab(self, self.call("POST", "/window/new", {"type": "window"})["handle"])

    def close(self):
        if getattr(self, "session", None):
            try:
                self.call("DELETE", "", timeout=10)
            except Exception:
                pass
            self.session = None
        stop(getattr(self, "process", None))  # MiniBrowser is in the driver's process group
        if getattr(self, "display", None):
            self.display.close()


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
