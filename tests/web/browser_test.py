"""The browser build in headless Chromium, as a phone (portrait viewport, touch): the first scene
opens, the answer to the consent survives a reload, a drag moves the wisp, the world 1 solution
replay completes (against a data folder of its own), and turning the phone keeps the whole field in
view. The tests share one browser, so IndexedDB lasts between their page loads as on a phone.
Serves build/web/ (made by `bash scripts/web.sh --build-only`) on 127.0.0.1 for the run.

Exit status 0 when every test passed, or when Chromium cannot start here (said on the output)."""

import argparse
import base64
import functools
import http.server
import os
import sys
import threading
import time
import traceback

import cdp

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SPLASH = (20, 27, 45)  # the splash's background
PLAYER = (125, 249, 255)  # the wisp's rim
STAR = (255, 210, 63)
RIM = (184, 50, 74)  # the field's deadly edge


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def near(a, b, tolerance=12):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def share(image, colour):
    hits = total = 0
    for _, _, p in image.pixels(4):
        total += 1
        hits += near(p, colour)
    return hits / total


def find(image, colour):
    """The centre of the pixels of `colour`, or None when there are too few to be the wisp."""
    xs, ys = [], []
    for x, y, p in image.pixels(2):
        if near(p, colour, 20):
            xs.append(x)
            ys.append(y)
    return (sum(xs) / len(xs), sum(ys) / len(ys)) if len(xs) > 20 else None


def centre_of(image, colour):
    at = find(image, colour)
    check(at, f"no wisp (colour {colour}) on the screenshot")
    return at


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


class Session:
    """One browser for the whole run: IndexedDB lasts between its page loads, as on a phone."""

    def __init__(self, base_url):
        self.base = base_url
        self.browser = cdp.Browser(width=412, height=860, scale=2)
        self.page = self.browser.page

    def open(self, query="", width=412, height=860, scale=2):
        self.page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                       deviceScaleFactor=scale, mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
        self.page.log.clear()
        self.page.errors.clear()
        self.page.send("Page.navigate", url=self.base + "index.html" + query)
        line = self.page.wait_for_log(lambda l: l.startswith("first frame at") or l.startswith("starwisp:"), 60)
        check(line is not None, "no first frame within 60 s; page log:\n  " + "\n  ".join(self.page.log[-20:]))
        check(line.startswith("first frame at"), "the game did not start: " + line)

    def no_errors(self):
        bad = [l for l in self.page.log if "error" in l.lower() or "damaged" in l.lower()]
        check(not self.page.errors, "uncaught exceptions on the page: " + "; ".join(self.page.errors))
        check(not bad, "errors in the page's log: " + "; ".join(bad))

    def data_file(self, name):
        """The bytes of a file of the lasting folder, once the copy to IndexedDB has finished."""
        deadline = time.monotonic() + 10
        while self.page.evaluate("!!(Module.lastingFolder && (Module.lastingFolder.busy || Module.lastingFolder.again))"):
            check(time.monotonic() < deadline, "the files were still being copied to IndexedDB after 10 s")
            time.sleep(0.05)
        path = "/data/" + name
        return self.page.evaluate(f"FS.analyzePath('{path}').exists ? Array.from(FS.readFile('{path}')) : null")

    def close(self):
        self.browser.close()


def bounds_of(image, colour, top=0):
    """The box (left, top, right, bottom) of the pixels of `colour` below row `top`, or None."""
    hits = [(x, y) for x, y, p in image.pixels(2) if y >= top and near(p, colour)]
    if len(hits) < 20:
        return None
    return (min(x for x, _ in hits), min(y for _, y in hits), max(x for x, _ in hits), max(y for _, y in hits))


def test_first_scene_opens(s):
    # A first visit: the developer's splash, then the privacy consent (the yellow Accept button).
    s.open()
    check(s.page.log.count("scene: Inicio") == 1, "the log does not say the first scene (Inicio) opened")
    s.page.pump(1.0)
    splash = s.page.screenshot()
    check((splash.width, splash.height) == (824, 1720),
          f"screenshot is {splash.width}x{splash.height}, not the phone's 824x1720")
    check(share(splash, SPLASH) > 0.5, "the splash's background does not fill the screen")
    check(share(splash, STAR) > 0.002, "no star on the splash")
    s.page.pump(2.5)
    button = bounds_of(s.page.screenshot(), STAR, top=splash.height // 2)
    check(button and button[2] - button[0] > 200, "no Accept button on the consent overlay after the splash")
    s.no_errors()


def test_consent_survives_a_reload(s):
    # The answer to the consent is kept (preferences.json in IndexedDB): after a reload the game
    # goes from the splash straight to the main menu.
    button = bounds_of(s.page.screenshot(), STAR, top=860)
    check(button, "no Accept button to tap (the first-scene test leaves the page on it)")
    x, y = (button[0] + button[2]) / 4, (button[1] + button[3]) / 4  # CSS pixels
    s.page.touch("touchStart", x, y)
    time.sleep(0.1)
    s.page.touch("touchEnd", x, y)
    check(s.page.wait_for_log(lambda l: l == "scene: MenuPrincipal", 10), "tapping Accept did not open the main menu")
    kept = s.data_file("preferences.json")
    check(kept and b"Consent" in bytes(kept), "no consent in preferences.json after tapping Accept")
    s.open()
    check(s.page.wait_for_log(lambda l: l == "scene: MenuPrincipal", 10),
          "after a reload the game did not go on to the main menu by itself: the consent was forgotten")
    check(s.data_file("preferences.json") == kept, "preferences.json changed across the reload")
    s.no_errors()


def test_drag_moves_the_player(s):
    s.open("?scene=Level1.1")
    s.page.pump(2.5)  # the level holds the wisp while it opens
    # Small pictures (one CSS pixel a pixel) to see the wisp often while it moves.
    start = centre_of(s.page.screenshot(scale=0.5), PLAYER)
    # A short drag upwards, in CSS pixels of the 412 x 860 viewport, a move every frame or so.
    x, y = 206, 700
    s.page.touch("touchStart", x, y)
    for i in range(1, 11):
        time.sleep(0.02)
        s.page.touch("touchMove", x, y - 3 * i)
    seen = [find(s.page.screenshot(scale=0.5), PLAYER)]
    s.page.touch("touchEnd", x, y - 30)
    # The push takes the wisp into the wall above within a second or so, after which the part
    # restarts: look until it is seen above where it started.
    deadline = time.monotonic() + 10
    while not any(at and start[1] - at[1] > 10 for at in seen) and time.monotonic() < deadline:
        seen.append(find(s.page.screenshot(scale=0.5), PLAYER))
    check(any(at and start[1] - at[1] > 10 for at in seen),
          f"the wisp did not move up after an upward drag: from {start}, seen at {seen}")
    s.no_errors()


def test_world1_replay_completes(s):
    saved = s.data_file("save.dat")
    # The replay was recorded on a 1080 x 1920 screen: the same here (540 x 960 points, density 2).
    s.open("?scene=Level1.1&replay=world1.replay&steps=8", width=540, height=960, scale=2)
    line = s.page.wait_for_log(lambda l: l.startswith("replay: finished"), 120)
    check(line, "the replay did not finish within 120 s; page log:\n  " + "\n  ".join(s.page.log[-20:]))
    scenes = [l[len("scene: "):] for l in s.page.log if l.startswith("scene: ")]
    check(scenes == ["Level1.1", "Level1.2", "Level1.3"], f"scenes played: {scenes}, expected the three parts of world 1")
    s.no_errors()
    # It ran against a folder of its own: the player's save is as it was.
    check(s.data_file("save.dat") == saved, "the replay changed the player's save.dat")
    check(s.page.evaluate("FS.analyzePath('/replay-data/save.dat').exists"), "the replay saved no progress")


def test_rotation_keeps_the_field_in_view(s):
    s.open("?scene=Level1.1")
    s.page.pump(2.0)
    for width, height, orientation in ((860, 412, "landscapePrimary"), (412, 860, "portraitPrimary")):
        s.page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=2,
                    mobile=True, screenOrientation={"type": orientation, "angle": 90 if width > height else 0})
        s.page.pump(1.0)
        shot = s.page.screenshot()
        width, height = shot.width, shot.height
        rim = [(x, y) for x, y, p in shot.pixels(2) if near(p, RIM)]
        check(rim, f"{orientation}: no edge of the field on the screen")
        left, right = min(x for x, _ in rim), max(x for x, _ in rim)
        top, bottom = min(y for _, y in rim), max(y for _, y in rim)
        # The whole field: its edge on all four sides, inside the window, and taller than wide.
        check(left > 0 and top > 0 and right < width - 2 and bottom < height - 2,
              f"{orientation}: the field's edge runs off the window ({left}, {top})-({right}, {bottom})")
        check(bottom - top > right - left, f"{orientation}: the field is not portrait any more")
        check(find(shot, PLAYER), f"{orientation}: no wisp")
    s.no_errors()


def keep_screenshot(session, name):
    """The page as the failing test left it, in build/web-test/NAME.png."""
    folder = os.path.join(ROOT, "build", "web-test")
    try:
        os.makedirs(folder, exist_ok=True)
        data = session.page.send("Page.captureScreenshot", format="png", timeout=10)["data"]
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(base64.b64decode(data))
        print(f"browser: the page as it was: {os.path.relpath(folder, ROOT)}/{name}.png")
    except Exception as e:  # the page may be gone
        print(f"browser: no screenshot of the page: {e}")


TESTS = [test_first_scene_opens, test_consent_survives_a_reload, test_drag_moves_the_player,
         test_world1_replay_completes, test_rotation_keeps_the_field_in_view]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web"), help="the built page's folder")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "index.html")):
        print(f"browser: {args.site}/index.html is missing: run bash scripts/web.sh --build-only", file=sys.stderr)
        return 1
    server = serve(args.site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        session = Session(base)
    except cdp.BrowserUnavailable as why:
        print(f"browser tests skipped: {why}")
        return 0
    passed = failed = 0
    try:
        for test in TESTS:
            started = time.monotonic()
            try:
                test(session)
                passed += 1
                print(f"browser: {test.__name__} passed ({time.monotonic() - started:.1f} s)", flush=True)
            except Exception as e:  # a failed check or a broken page: report it, go on
                failed += 1
                detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
                print(f"browser: {test.__name__} FAILED: {detail}", flush=True)
                keep_screenshot(session, test.__name__)
    finally:
        session.close()
        server.shutdown()
    print(f"browser: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
