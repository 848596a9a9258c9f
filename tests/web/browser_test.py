"""The browser build in headless Chromium, as a phone (portrait viewport, touch): the first scene
opens, a drag moves the wisp, the world 1 solution replay completes, the save survives a reload,
and turning the phone keeps the whole field in view.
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

BACKGROUND = (30, 42, 68)  # the level's back wall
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
        self.fresh_save = None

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

    def save_bytes(self):
        # Waits for the copy to IndexedDB to finish, then reads the save through the page's files.
        deadline = time.monotonic() + 10
        while self.page.evaluate("!!(Module.lastingFolder && (Module.lastingFolder.busy || Module.lastingFolder.again))"):
            check(time.monotonic() < deadline, "the save was still being copied to IndexedDB after 10 s")
            time.sleep(0.05)
        return self.page.evaluate(
            "FS.analyzePath('/data/save.dat').exists ? Array.from(FS.readFile('/data/save.dat')) : null")

    def close(self):
        self.browser.close()


def test_first_scene_opens(s):
    s.open()
    s.page.pump(2.0)  # past the opening transition
    shot = s.page.screenshot()
    check((shot.width, shot.height) == (824, 1720), f"screenshot is {shot.width}x{shot.height}, not the phone's 824x1720")
    check(share(shot, BACKGROUND) > 0.4, "the level's background does not fill the screen")
    check(share(shot, STAR) > 0.001, "no star on the screen")
    _, y = centre_of(shot, PLAYER)
    check(y > shot.height * 0.7, f"the wisp is not at the bottom where level 1.1 starts it (y {y:.0f})")
    check(any(l == "scene: Level1.1" for l in s.page.log), "the log does not say Level1.1 opened")
    s.no_errors()
    s.fresh_save = s.save_bytes()
    check(s.fresh_save, "the first start wrote no save.dat")


def test_drag_moves_the_player(s):
    s.open()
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
    # The replay was recorded on a 1080 x 1920 screen: the same here (540 x 960 points, density 2).
    s.open("?replay=world1.replay&steps=8", width=540, height=960, scale=2)
    line = s.page.wait_for_log(lambda l: l.startswith("replay: finished"), 120)
    check(line, "the replay did not finish within 120 s; page log:\n  " + "\n  ".join(s.page.log[-20:]))
    scenes = [l[len("scene: "):] for l in s.page.log if l.startswith("scene: ")]
    check(scenes == ["Level1.1", "Level1.2", "Level1.3"], f"scenes played: {scenes}, expected the three parts of world 1")
    s.no_errors()
    s.replay_save = s.save_bytes()
    check(s.replay_save and s.replay_save != s.fresh_save, "finishing world 1 did not change save.dat")


def test_save_survives_a_reload(s):
    check(getattr(s, "replay_save", None), "needs the replay test's save")
    s.open()
    after = s.save_bytes()
    check(after == s.replay_save, "save.dat after a reload differs from the one the replay left")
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


def test_rotation_keeps_the_field_in_view(s):
    s.open()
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


TESTS = [test_first_scene_opens, test_drag_moves_the_player, test_world1_replay_completes,
         test_save_survives_a_reload, test_rotation_keeps_the_field_in_view]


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
