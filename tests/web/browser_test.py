"""The browser build in three engines (tests/web/engines.py: headless Chromium, Firefox and WebKit
under Xvfb), as a phone held upright: 390 x 844 CSS pixels, touch input (no mouse), at device
scales 1, 2 and 3. At scale 3 every test runs: the first scene, the consent kept across a reload,
drags and flicks after the first tap's full screen, a second finger, sound from touches alone and
silence with sound off, a hidden page that pauses and advances nothing, storage cleared, refused and
absent, two tabs, each bad page option, the loading line, the world 1 replay, a rotation. At scales
1 and 2 the checks that depend on the screen's pixels run: drags and flicks (touch speeds are screen
pixels) and the world 1 replay (played at its recorded size whatever the screen's). The tests of one
engine and scale share a browser, so IndexedDB lasts between their page loads as on a phone. Each
test is written once against the engines' interface; a part that an engine cannot do here (its
`Tab.cannot`) is left out there, and the run prints what was left out and the engine's reason.
Serves build/web/ (made by `bash scripts/web.sh --build-only`) on 127.0.0.1 for the run.

Exit status 0 when every test passed. A browser that cannot start is a failure in CI (CI set in the
environment), and outside CI a skip that says so."""

import argparse
import json
import os
import sys
import time
import traceback

import engines

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

PHONE = (390, 844)  # CSS pixels
SPLASH = (20, 27, 45)  # the splash's background
STAR = (255, 210, 63)
RIM = (184, 50, 74)  # the field's deadly edge
PLAYER = (125, 249, 255)  # the wisp's rim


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


def bounds_of(image, colour, top=0):
    """The box (left, top, right, bottom) of the pixels of `colour` below row `top`, or None."""
    hits = [(x, y) for x, y, p in image.pixels(2) if y >= top and near(p, colour)]
    if len(hits) < 20:
        return None
    return (min(x for x, _ in hits), min(y for _, y in hits), max(x for x, _ in hits), max(y for _, y in hits))


# Put in every page before its own scripts: the loudest sample that the game's audio reaches the
# speakers with (an analyser beside the output, looked at every 50 ms once the context runs), and a
# page visibility that the test can set.
PAGE_HOOKS = """
window.__test = { peak: 0, looks: 0, hidden: false, refuse: false };
(() => {
  // A browser that refuses to store (no room left): every put fails as a full quota does.
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...a) {
    if (__test.refuse) throw new DOMException('the quota is used up', 'QuotaExceededError');
    return put.apply(this, a);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode && !(this instanceof AnalyserNode)) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      const samples = new Float32Array(analyser.fftSize);
      setInterval(() => {
        if (this.context.state !== 'running') return;
        analyser.getFloatTimeDomainData(samples);
        for (const v of samples) __test.peak = Math.max(__test.peak, Math.abs(v));
        __test.looks++;
      }, 50);
    }
    return result;
  };
  Object.defineProperty(document, 'visibilityState', { get: () => (__test.hidden ? 'hidden' : 'visible') });
  Object.defineProperty(document, 'hidden', { get: () => __test.hidden });
})();
"""
# A browser without IndexedDB (some private modes, storage switched off).
NO_INDEXEDDB = "Object.defineProperty(window, 'indexedDB', { get: () => undefined });"


class Game:
    """One page of the game as a test drives it: loads, touches, reads, through one tab of an engine
    (engines.Tab)."""

    def __init__(self, session, tab):
        self.session, self.tab, self.scale = session, tab, session.scale
        self.log, self.errors = tab.log, tab.errors

    def open(self, query="", width=PHONE[0], height=PHONE[1], until="first frame at", extra_script=None):
        if self.tab.fingers:  # a test that stopped half way through a gesture
            self.touch()
        self.tab.viewport(width, height)
        self.tab.preload([PAGE_HOOKS] + ([extra_script] if extra_script else []))
        self.log.clear()
        self.errors.clear()
        self.tab.goto(self.session.site.url + "index.html" + query)
        line = self.wait_for_log(lambda l: l.startswith("first frame at") or l.startswith("starwisp:"), 60)
        check(line is not None, "the game did not start within 60 s; page log:\n  " + "\n  ".join(self.log[-20:]))
        check(line.startswith(until), f"expected '{until}...', the page said: {line}")

    def js(self, expression):
        return self.tab.js(expression)

    def pump(self, seconds):
        self.tab.pump(seconds)

    def wait_for_log(self, predicate, timeout):
        return self.tab.wait_for_log(predicate, timeout)

    def state(self):
        return self.js("Module.gameState()")

    def wait(self, predicate, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            s = self.state()
            if s and predicate(s):
                return s
            check(time.monotonic() < deadline, f"{what} within {timeout} s; the game's state: {s}")
            self.pump(0.05)

    def wait_for_scene(self, name, timeout=15):
        return self.wait(lambda s: s["scene"] == name, timeout, f"no scene {name}")

    def wait_until_playing(self):
        # The level holds the wisp while it opens; its stopwatch starts when it lets go.
        return self.wait(lambda s: (s["stopwatch"] or "").replace(":", "").replace(".", "").strip("0").isdigit(), 10,
                         "the level did not start")

    def touch(self, *fingers):
        """The fingers down from now on: (id, x, y) in CSS pixels."""
        self.tab.touch(list(fingers))

    def tap(self, x, y, running=True):
        """A finger down for a frame of the game's and lifted, and a frame for the game to read the
        lift (no finger lifts and touches again within one frame). `running`: whether the game runs
        frames in this tab (one that another tab replaced does not)."""
        self.touch((1, x, y))
        self.frames(1) if running else time.sleep(0.05)
        self.touch()
        if running:
            self.frames(1)

    def gesture_tap(self, x, y, what):
        """A tap that must count as the player's gesture (it starts the sound): a touch where the
        engine takes a touch as one, else the driver's own pointer, and `what` is noted as not run."""
        if self.session.can(engines.TOUCH_GESTURE, what):
            self.tap(x, y)
        else:
            self.tab.press(x, y)
            self.frames(1)

    def tap_on(self, name):
        at = self.js(f"Module.gameWhere({json.dumps(name)})")
        check(at, f"no {name} on the screen")
        self.tap(*at)

    def drag(self, x, y, dx, dy, moves=10):
        """A finger put down at (x, y) that moves by (dx, dy) per step, each step in a frame of the
        game's of its own (a browser hands a page a finger's moves once a frame), and is lifted in
        the frame after its last step (the game reads the finger once a frame)."""
        self.touch((1, x, y))
        for i in range(1, moves + 1):
            self.frames(1)
            self.touch((1, x + dx * i, y + dy * i))
        if not self.tab.touch_per_frame:
            self.frames(1)
        self.touch()

    def frames(self, count):
        """Waits until the game has run `count` more frames (the touches that the page has had by now
        are read)."""
        now = self.js("Browser.mainLoop.currentFrameNumber")
        check(self.tab.wait_for(f"Browser.mainLoop.currentFrameNumber >= {now + count}", 10, 0.01),
              f"the game ran fewer than {count} frames in 10 s")

    def to_front(self):
        """This tab becomes the one shown (a browser delivers touches only to that one)."""
        self.tab.to_front()

    def set_hidden(self, hidden):
        self.js(f"(__test.hidden = {str(hidden).lower()}, document.dispatchEvent(new Event('visibilitychange')))")

    def sound_is(self, state, timeout=5):
        """Whether the game's audio is in `state` within `timeout` seconds (starting and stopping
        an audio output takes a browser a while: about a second in Firefox)."""
        return bool(self.tab.wait_for(f"starwispPage.soundState().join() == {json.dumps(state)}", timeout))

    def notice(self):
        return self.js("document.getElementById('notice').hidden ? null : document.getElementById('notice').textContent")

    def message(self):
        return self.js("document.getElementById('message').hidden ? null : document.getElementById('message').textContent")

    def stored(self):
        """What IndexedDB holds for the player's folder: {name: bytes}, read by a connection of its own."""
        return self.js("""new Promise((done) => {
          const open = indexedDB.open('/data');
          open.onerror = () => done(null);
          open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done({}); }
            const out = {};
            const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
            cursor.onsuccess = () => {
              const c = cursor.result;
              if (!c) { db.close(); return done(out); }
              if (c.value.contents) out[c.key.replace('/data/', '')] = new TextDecoder('latin1').decode(c.value.contents);
              c.continue();
            };
          };
        })""")

    def held(self, name):
        """A file of the player's folder as the game holds it now."""
        return self.js(f"new TextDecoder('latin1').decode(FS.readFile('/data/{name}'))")

    def writes_done(self):
        # The game takes a touch on its next frame, and only then starts the write it causes (a tab
        # in the background runs no frame: half a second at most).
        self.js("new Promise((done) => { requestAnimationFrame(() => requestAnimationFrame(done)); setTimeout(done, 500); })")
        deadline = time.monotonic() + 10
        while self.js("!!(Module.lastingFolder && (Module.lastingFolder.busy || Module.lastingFolder.again))"):
            check(time.monotonic() < deadline, "the saved files were still being written after 10 s")
            self.pump(0.05)

    def no_errors(self):
        bad = [l for l in self.log if "error" in l.lower() or "damaged" in l.lower()]
        check(not self.errors, "uncaught exceptions on the page: " + "; ".join(self.errors))
        check(not bad, "errors in the page's log: " + "; ".join(bad))

    def screenshot(self, scale=1.0):
        return self.tab.screenshot(scale)


class Session:
    """One browser of one engine for the tests of one device scale, and what it could not run."""

    def __init__(self, engine, site, scale):
        self.site, self.scale = site, scale
        self.engine = engines.ENGINES[engine](width=PHONE[0], height=PHONE[1], scale=scale, site=site)
        self.tab = Game(self, self.engine.tab)
        self.not_run = []  # (what, why) of the test that runs now

    def can(self, feature, what):
        """Whether this engine can do `feature` here; if not, `what` (the part of the test that needs
        it) is noted as not run, with the engine's reason."""
        why = self.engine.tab.cannot.get(feature)
        if why:
            self.not_run.append((what, why))
        return not why

    def second_tab(self):
        return Game(self, self.engine.new_tab())

    def close_tab(self, game):
        self.engine.close_tab(game.tab)

    def clear_storage(self):
        """Clears the site's IndexedDB, as a player who clears the browser's site data."""
        self.can(engines.CLEAR_SITE_DATA, "the browser's own clearing of the site's data")
        self.tab.tab.clear_storage(self.site)

    def close(self):
        self.engine.close()


def first_launch(s):
    """A fresh visit up to the consent overlay."""
    s.clear_storage()
    s.tab.open()
    s.tab.wait(lambda st: st["scene"] == "Inicio", 5, "no first scene")
    s.tab.pump(3.8)  # the splash, then the overlay


# ---- The tests -----------------------------------------------------------------------------------------

def test_first_scene_opens(s):
    # A first visit: the developer's splash, then the privacy consent (the yellow Accept button).
    s.clear_storage()
    s.tab.open()
    check(s.tab.log.count("scene: Inicio") == 1, "the log does not say the first scene (Inicio) opened")
    # The splash's star fades in over its first second.
    deadline = time.monotonic() + 2.5
    while True:
        splash = s.tab.screenshot(1.0 / s.scale)  # small, to look often
        if share(splash, STAR) > 0.002 or time.monotonic() > deadline:
            break
        s.tab.pump(0.1)
    full = s.tab.screenshot()
    size = (PHONE[0] * s.scale, PHONE[1] * s.scale)
    check((full.width, full.height) == size, f"screenshot is {full.width}x{full.height}, not the phone's {size}")
    check(share(splash, SPLASH) > 0.5, "the splash's background does not fill the screen")
    check(share(splash, STAR) > 0.002, "no star on the splash")
    s.tab.wait(lambda st: st["scene"] == "Inicio", 1, "the splash left the first scene")
    s.tab.pump(2.5)
    button = bounds_of(s.tab.screenshot(), STAR, top=full.height // 2)
    check(button and button[2] - button[0] > 60 * s.scale, "no Accept button on the consent overlay after the splash")
    check(s.tab.notice() is None, f"a notice on a first visit: {s.tab.notice()}")
    s.tab.no_errors()


def accept_consent(s):
    shot = s.tab.screenshot()
    button = bounds_of(shot, STAR, top=shot.height // 2)
    check(button, "no Accept button to tap")
    s.tab.tap((button[0] + button[2]) / 2 / s.scale, (button[1] + button[3]) / 2 / s.scale)
    s.tab.wait_for_scene("MenuPrincipal", 10)
    s.tab.writes_done()


def test_consent_survives_a_reload(s):
    # The answer is kept (preferences.json in IndexedDB) only once stored: after a reload the game
    # goes from the splash straight to the main menu.
    accept_consent(s)
    kept = s.tab.stored()
    check(kept and '"Consent"' in kept.get("preferences.json", ""), f"no consent stored after tapping Accept: {kept}")
    s.tab.open()
    s.tab.wait_for_scene("MenuPrincipal", 10)
    check(s.tab.stored() == kept, "the stored files changed across the reload")
    s.tab.no_errors()


def test_drags_and_flicks_after_full_screen(s):
    # The first tap makes the page full screen; drags must go on reaching the game after it, a
    # flick must dash, and a second finger must not steer. Sizes are CSS pixels: the game reads
    # device pixels, so a move of 3 CSS px is 3, 6 or 9 of its pixels.
    t = s.tab
    t.open("?scene=Level1.1")
    t.wait_until_playing()
    if s.can(engines.FULL_SCREEN, "the first tap makes the page full screen"):
        t.gesture_tap(195, 800, "the page goes full screen on a touch (a tap by the driver's pointer stands in)")
        t.pump(0.5)
        check(t.js("!!document.fullscreenElement"), "the first tap did not make the page full screen")
    else:
        t.tap(195, 800)
    start = t.state()["player"]
    t.drag(195, 700, 0, -4)
    moved = t.wait(lambda st: st.get("player") and st["player"][1] - start[1] > 0.3, 3, "an upward drag did not move the wisp up")
    check(moved["dashes"] == 0, "a slow drag dashed")
    # A flick sideways: one move of 60 CSS px, released at once. The game must read the fast move while
    # the finger is down and the release within 0.12 s of it, so a loaded machine that delays the
    # protocol's events may miss one: three tries, and one must dash.
    dashed = []
    for _ in range(3):
        t.open("?scene=Level1.1")
        t.wait_until_playing()
        t.drag(100, 600, 60, 0, moves=1)
        t.pump(0.5)
        dashed.append(t.state()["dashes"])
        if dashed[-1]:
            break
    check(dashed[-1] == 1, f"a flick did not dash (dashes seen in each try: {dashed})")
    # A second finger that drags while the first one rests is not read.
    t.open("?scene=Level1.1")
    t.wait_until_playing()
    start = t.state()["player"]
    first = (1, 195, 760)
    t.touch(first)
    t.touch(first, (2, 100, 500))
    for i in range(1, 11):
        t.frames(1)
        t.touch(first, (2, 100, 500 - 6 * i))
    t.pump(0.4)
    still = t.state()["player"]
    t.touch()
    check(abs(still[1] - start[1]) < 0.05 and t.state()["dashes"] == 0,
          f"a second finger's drag moved the wisp: from {start} to {still}")
    t.no_errors()


def test_sound_from_touches_alone(s):
    # Browsers start Web Audio from touchend and not from touchstart: after a tap the game must be
    # heard; with sound off in the options it must be silent.
    t = s.tab
    t.open("?scene=MenuPrincipal")
    check(t.js("starwispPage.soundState()") == ["suspended"], "audio ran before any touch")
    alone = "the sound starts from a touch alone (a tap by the driver's pointer stands in)"
    t.gesture_tap(20, 20, alone)
    check(t.sound_is("running"), f"audio after a tap: {t.js('starwispPage.soundState()')}")
    check(t.tab.wait_for("__test.peak > 0.001", 3), "the menu's music is not heard after a tap")
    # Sound off: the options' music button writes the setting, which lasts.
    t.open("?scene=MenuOpciones")
    t.gesture_tap(20, 20, alone)
    t.pump(0.5)
    t.tap_on("BotonMusica")
    t.writes_done()
    check('"musicaActivada": 1' in t.stored().get("preferences.json", ""), "the music button did not store sound off")
    t.open("?scene=MenuPrincipal")
    t.gesture_tap(20, 20, alone)
    check(t.sound_is("running"), "audio does not run after a tap with sound off")
    t.pump(1.0)
    check(t.js("__test.looks") >= 3 and t.js("__test.peak") == 0, f"sound off is not silent: peak {t.js('__test.peak')} over {t.js('__test.looks')} looks")
    t.open("?scene=MenuOpciones")  # sound on again for the tests after this one
    t.tap_on("BotonMusica")
    t.writes_done()


def test_hidden_page_pauses_and_waits(s):
    # Leaving the page pauses the level as a focus loss does on a desktop; nothing moves while it is
    # hidden (its stopwatch included), the sound is suspended, and coming back shows the pause.
    t = s.tab
    t.open("?scene=Level1.1")
    t.gesture_tap(20, 400, "the sound of the level starts from a touch alone (a tap by the driver's pointer stands in)")
    t.wait_until_playing()
    t.set_hidden(True)
    hidden = t.state()
    check(hidden["paused"] and hidden["pausePanel"], f"hiding the page did not pause the level: {hidden}")
    check(t.sound_is("suspended"), "the sound goes on while the page is hidden")
    t.pump(1.5)
    check(t.state()["stopwatch"] == hidden["stopwatch"], "the stopwatch advanced while the page was hidden")
    t.set_hidden(False)
    t.pump(1.0)
    back = t.state()
    check(back["paused"] and back["pausePanel"], f"the pause panel is not up after coming back: {back}")
    check(back["stopwatch"] == hidden["stopwatch"], f"the stopwatch moved: {hidden['stopwatch']} -> {back['stopwatch']}")
    check(t.sound_is("running"), "the sound did not come back with the page")
    # The drag works after the pause: resume, then steer.
    t.tap_on("BotonPausaResume")
    t.wait(lambda st: not st["paused"], 3, "the resume control did not resume")
    start = t.state()["player"]
    t.drag(195, 700, 0, -4)
    t.wait(lambda st: st.get("player") and st["player"][1] - start[1] > 0.3, 3, "a drag after the pause did not move the wisp")
    t.no_errors()


def test_storage_cleared_refused_and_absent(s):
    t = s.tab
    t.open("?scene=MenuOpciones")
    t.writes_done()
    before = t.stored()
    check("preferences.json" in before and "save.dat" in before, f"nothing stored to start from: {list(before)}")
    # Cleared while playing: the next write stores the whole folder again, so nothing is lost.
    s.clear_storage()
    deadline = time.monotonic() + 5
    while t.stored() != {}:
        check(time.monotonic() < deadline, "clearing the site's data left files in IndexedDB")
        t.pump(0.1)
    t.tap_on("BotonMusica")
    t.writes_done()
    after = t.stored()
    check(set(after) == set(before) and after["save.dat"] == before["save.dat"] and
          after["preferences.json"] != before["preferences.json"],
          f"after the site's data was cleared a write kept {list(after)}, not the whole folder with its change")
    check(t.notice() is None, f"a notice after a write that worked: {t.notice()}")
    # Refused (no room): a notice in the game's language, the stored copy as it was, then a later
    # write that the browser takes stores everything and the notice goes.
    stored = t.stored()
    t.js("__test.refuse = true")
    t.tap_on("BotonMusica")
    t.writes_done()
    check(t.notice() and "refused" in t.notice(), f"no notice when the browser refused the write: {t.notice()}")
    check(t.stored() == stored, "a refused write changed the stored copy")
    check(t.held("preferences.json") != stored["preferences.json"], "the game dropped the change it could not store")
    t.js("__test.refuse = false")
    t.tap_on("BotonCambiarIdioma")  # the next change: the retry stores both
    t.writes_done()
    check(t.notice() is None, f"the notice stayed after a write that worked: {t.notice()}")
    check(t.stored()["preferences.json"] == t.held("preferences.json"), "the retried write did not store the game's files")
    t.tap_on("BotonCambiarIdioma")  # English again, for the tests after this one
    t.writes_done()
    stored = t.stored()
    # Absent (no IndexedDB at all): the game plays, says that nothing will last, and what was stored
    # is still there on the next visit.
    t.open("?lang=es", extra_script=NO_INDEXEDDB)
    t.wait(lambda st: st["scene"] == "Inicio", 5, "no first scene without IndexedDB")
    check(t.notice() and "no guarda datos" in t.notice(), f"no notice (in Spanish) without IndexedDB: {t.notice()}")
    check(not t.state()["lasting"], "the game believes its files last without IndexedDB")
    t.open()
    t.wait_for_scene("MenuPrincipal", 10)  # the consent was kept
    check(t.stored() == stored, "a visit without IndexedDB changed what was stored")
    t.no_errors()


def test_two_tabs(s):
    # The newer tab plays; the older stops (no frame, no write), says why, and a tap takes over.
    t = s.tab
    t.open("?scene=MenuOpciones")
    other = s.second_tab()
    try:
        other.open("?scene=MenuOpciones")
        old = t.js("[starwispPage.tabState(), Module.storageStopped, document.getElementById('takeover').textContent]")
        check(old[0] == "replaced" and old[1], f"the older tab did not stop: {old}")
        check("another tab" in old[2], f"the older tab does not say why: {old[2]}")
        check(other.js("starwispPage.tabState()") == "playing", "the newer tab does not play")
        # What the newer tab stores stays: the older neither runs nor writes.
        other.tap_on("BotonMusica")
        other.writes_done()
        newest = other.stored()
        t.pump(1.0)
        check(t.stored() == newest, "the older tab wrote over the newer one's settings")
        # Tapping the older tab's panel brings the game back there, from what is stored.
        t.log.clear()
        t.to_front()
        t.tap(195, 422, running=False)
        check(t.wait_for_log(lambda l: l.startswith("first frame at"), 30), "the tap did not take the game back")
        other.pump(0.5)
        check(other.js("starwispPage.tabState()") == "replaced", "the newer tab did not stop when the older took over")
        check(t.js("starwispPage.tabState()") == "playing", "the tab that took over does not play")
        t.tap_on("BotonMusica")  # sound on again, from the tab that plays
        t.writes_done()
    finally:
        s.close_tab(other)


def test_bad_page_options_are_explained(s):
    rows = [  # query, what the message must name, expected words
        ("?steps=-1", 'steps="-1"', "whole number from 1 to 16"),
        ("?steps=abc", 'steps="abc"', "whole number from 1 to 16"),
        ("?lang=xx", 'lang="xx"', "en or es"),
        ("?replay=../save.dat", 'replay="../save.dat"', "content/replays/"),
        ("?replay=none.replay", '"none.replay"', "content/replays/"),
        ("?scene=Nowhere", '"Nowhere"', "no scene"),
        ("?lang=es&steps=0", 'steps="0"', "número entero del 1 al 16"),
    ]
    for query, named, words in rows:
        s.tab.open(query, until="starwisp:")
        message = s.tab.message()
        check(message and named in message and words in message, f"{query}: the page says {message!r}")
        check(s.tab.js("document.getElementById('status').textContent") == "", f"{query}: the loading line stayed")


def test_loading_line(s):
    # The content's download as a percentage, in the page's language.
    for query, expected in (("", "Loading… 25 %"), ("?lang=es", "Cargando… 25 %")):
        s.tab.open(query + ("&" if query else "?") + "scene=Nowhere", until="starwisp:")
        s.tab.js("(document.getElementById('message').hidden = true, Module.setStatus('Downloading data... (50/200)'))")
        line = s.tab.js("document.getElementById('status').textContent")
        check(line == expected, f"the loading line is {line!r}, not {expected!r}")


def test_world1_replay_completes(s):
    # The replay was recorded on a 1080 x 1920 screen: it plays at that size on any phone.
    saved = s.tab.stored()
    s.tab.open("?scene=Level1.1&replay=world1.replay&steps=8")
    check(s.tab.state()["screen"] == [1080, 1920], f"the replay does not play at its size: {s.tab.state()['screen']}")
    line = s.tab.wait_for_log(lambda l: l.startswith("replay: finished"), 150)
    check(line, "the replay did not finish within 150 s; page log:\n  " + "\n  ".join(s.tab.log[-20:]))
    scenes = [l[len("scene: "):] for l in s.tab.log if l.startswith("scene: ")]
    check(scenes == ["Level1.1", "Level1.2", "Level1.3"], f"scenes played: {scenes}, expected the three parts of world 1")
    s.tab.no_errors()
    check(s.tab.stored() == saved, "the replay changed the player's stored files")
    check(s.tab.js("FS.analyzePath('/replay-data/save.dat').exists"), "the replay saved no progress")


def test_rotation_keeps_the_field_in_view(s):
    t = s.tab
    t.open("?scene=Level1.1")
    t.wait_until_playing()
    for width, height, orientation in ((PHONE[1], PHONE[0], "landscape"), (PHONE[0], PHONE[1], "portrait")):
        t.tab.viewport(width, height)
        # The game's screen is the canvas's backing store, which has the page's shape (its pixels
        # per CSS pixel follow the picture's need, not always the device's), within a CSS pixel:
        # WebKit lays the page out in 1/64 px, its 844 px tall window holds a canvas 843.98 px tall,
        # and SDL takes 843 of them for the game's screen and 843.98 for the canvas's pixels.
        canvas = "[Module.canvas.width, Module.canvas.height]"
        t.wait(lambda st: all(abs(a - b) <= s.scale for a, b in zip(st["screen"], t.js(canvas))) and
               (st["screen"][0] > st["screen"][1]) == (width > height), 5, f"{orientation}: the game did not follow")
        t.pump(0.3)
        shot = t.screenshot()
        rim = [(x, y) for x, y, p in shot.pixels(2) if near(p, RIM)]
        check(rim, f"{orientation}: no edge of the field on the screen")
        left, right = min(x for x, _ in rim), max(x for x, _ in rim)
        top, bottom = min(y for _, y in rim), max(y for _, y in rim)
        check(left > 0 and top > 0 and right < shot.width - 2 and bottom < shot.height - 2,
              f"{orientation}: the field's edge runs off the window ({left}, {top})-({right}, {bottom})")
        check(bottom - top > right - left, f"{orientation}: the field is not portrait any more")
    # Touch still steers after turning back.
    t.open("?scene=Level1.1")
    t.wait_until_playing()
    start = t.state()["player"]
    t.drag(195, 700, 0, -4)
    t.wait(lambda st: st.get("player") and st["player"][1] - start[1] > 0.3, 3, "a drag after the rotation did not move the wisp")
    t.no_errors()


# The phone's vibration as the page asks for it, recorded (a browser here has no motor to drive).
VIBRATION_STUB = "window.__vibrations = []; navigator.vibrate = (pattern) => { __vibrations.push(pattern); return true; };"


def test_death_vibrates_only_with_sound_on(s):
    # A death buzzes the phone briefly, once, while the sound is on; with sound off in the options a
    # death is neither heard nor felt.
    t = s.tab

    def vibrations_of_a_death():
        t.open("?scene=Level1.1", extra_script=VIBRATION_STUB)
        t.wait_until_playing()
        before = t.state()["attempts"]
        t.drag(195, 600, 0, 12)  # down into the field's bottom edge
        t.wait(lambda st: st["attempts"] == before + 1, 5, "the wisp did not die at the field's edge")
        t.pump(0.5)
        return t.js("__vibrations")

    def switch_sound(stored):
        t.open("?scene=MenuOpciones")
        t.tap(195, 790)  # the first tap (full screen) on an empty part of the screen
        t.pump(0.5)
        t.tap_on("BotonMusica")
        deadline = time.monotonic() + 5  # the tap is taken on the next frames, then written
        while f'"musicaActivada": {stored}' not in t.stored().get("preferences.json", ""):
            check(time.monotonic() < deadline, f"the music button did not store musicaActivada {stored}")
            t.pump(0.1)
        t.writes_done()

    t.open("?scene=MenuOpciones")
    if '"musicaActivada": 1' in t.stored().get("preferences.json", ""):
        switch_sound(0)  # an earlier test left the sound off
    felt = vibrations_of_a_death()
    check(len(felt) == 1 and 0 < felt[0] <= 100, f"a death with the sound on vibrated {felt}, not once briefly")
    switch_sound(1)
    felt = vibrations_of_a_death()
    check(felt == [], f"a death with the sound off vibrated {felt}")
    switch_sound(0)  # sound on again for the tests after this one
    t.no_errors()


def keep_screenshot(session, name):
    """The page as the failing test left it, in build/web-test/NAME.png."""
    folder = os.path.join(ROOT, "build", "web-test")
    try:
        os.makedirs(folder, exist_ok=True)
        session.tab.screenshot().save(os.path.join(folder, name + ".png"))
        print(f"browser: the page as it was: {os.path.relpath(folder, ROOT)}/{name}.png")
    except Exception as e:  # the page may be gone
        print(f"browser: no screenshot of the page: {e}")


ALL = [test_first_scene_opens, test_consent_survives_a_reload, test_drags_and_flicks_after_full_screen,
       test_sound_from_touches_alone, test_hidden_page_pauses_and_waits, test_storage_cleared_refused_and_absent,
       test_two_tabs, test_bad_page_options_are_explained, test_loading_line, test_world1_replay_completes,
       test_rotation_keeps_the_field_in_view, test_death_vibrates_only_with_sound_on]
# What depends on the screen's pixels, run at the other scales.
BY_SCALE = {3: ALL, 2: [test_drags_and_flicks_after_full_screen, test_world1_replay_completes],
            1: [test_drags_and_flicks_after_full_screen, test_world1_replay_completes]}


def run(engine, scale, tests, site, in_ci):
    """The tests of one engine at one device scale in one browser: (passed, failed, not run), or
    None when the browser cannot start outside CI."""
    passed, failed, not_run = 0, 0, []
    try:
        session = Session(engine, site, scale)
    except engines.EngineUnavailable as why:
        if in_ci:
            print(f"browser: {engine}: FAILED: the browser cannot start in CI: {why}", flush=True)
            return 0, len(tests), []
        print(f"browser: {engine} tests skipped (not in CI): {why}", flush=True)
        return None
    print(f"browser: {engine} at scale {scale}: touch by {session.engine.touch_path}; "
          f"the phone's viewport by {session.engine.viewport_path}", flush=True)
    try:
        for test in tests:
            started = time.monotonic()
            name = f"{test.__name__}[{engine}, scale {scale}]"
            session.not_run = []
            try:
                test(session)
                passed += 1
                print(f"browser: {name} passed ({time.monotonic() - started:.1f} s)", flush=True)
            except Exception as e:  # a failed check or a broken page: report it, go on
                failed += 1
                detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
                print(f"browser: {name} FAILED: {detail}", flush=True)
                keep_screenshot(session, f"{test.__name__}_{engine}_x{scale}")
            for what, why in dict.fromkeys(session.not_run):
                print(f"browser:   not run in {engine}: {what}: {why}", flush=True)
                not_run.append((engine, test.__name__, what, why))
    finally:
        session.close()
    return passed, failed, not_run


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web"), help="the built page's folder")
    parser.add_argument("--engine", action="append", choices=sorted(engines.ENGINES),
                        help="run only in this engine (repeatable)")
    parser.add_argument("--scale", type=int, action="append", choices=sorted(BY_SCALE),
                        help="run only at this device scale (repeatable)")
    parser.add_argument("-k", dest="only", help="run only the tests whose name holds this")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "index.html")):
        print(f"browser: {args.site}/index.html is missing: run bash scripts/web.sh --build-only", file=sys.stderr)
        return 1
    in_ci = bool(os.environ.get("CI"))
    passed = failed = 0
    not_run = []
    for engine in args.engine or list(engines.ENGINES):
        site = engines.Site(args.site)  # one server per engine: what WebKit's page carries is its own
        try:
            for scale in args.scale or [3, 2, 1]:
                tests = [t for t in BY_SCALE[scale] if not args.only or args.only in t.__name__]
                if not tests:
                    continue
                result = run(engine, scale, tests, site, in_ci)
                if result is None:
                    break
                passed, failed, not_run = passed + result[0], failed + result[1], not_run + result[2]
        finally:
            site.close()
    if not_run:
        print("browser: what could not run, by engine:")
        for engine, test, what, why in dict.fromkeys(not_run):
            print(f"browser:   {engine}: {test}: {what}: {why}")
    print(f"browser: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
