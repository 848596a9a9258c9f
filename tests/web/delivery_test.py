"""How the browser build is delivered, against build/web/ (bash scripts/web.sh --build-only):

- the project's server sends each file compressed when the browser asks for it (brotli over gzip)
  and plain when it does not, with its type, validators and caching headers, and nothing outside
  the folder;
- the web manifest and its icons are valid, and Chromium reports no installability error;
- in Chromium, Firefox and WebKit: on a dense phone screen (390 x 844 CSS pixels, 3 device pixels
  each) the canvas holds the pixels the picture needs (the game's area 1920 pixels high), not the
  screen's every one, still at least 2 per CSS pixel, and the game draws at the canvas's size; on a
  screen of 1 device pixel per CSS pixel (Chromium) the canvas is the page's size;
- in Chromium, Firefox and WebKit: a first visit leaves the service worker in charge with the whole
  build cached; with the server gone, a repeat visit starts the game; a server that holds a mix of
  two builds leaves the old build in place; a new build replaces the old one whole on the next
  online visit, and only the files that changed travel.

Exit status 0 when every test passed. A browser that cannot start here is a failure.
`--engines chromium,firefox` runs a subset of the engines."""

import argparse
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import engines  # noqa: E402
import web_dist  # noqa: E402
import web_server  # noqa: E402


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def get(url, headers=None, method="GET"):
    request = urllib.request.Request(url, headers=headers or {}, method=method)
    try:
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.status, dict(answer.headers), answer.read()
    except urllib.error.HTTPError as e:
        return e.code, dict(e.headers), e.read()


def unbrotli(data):
    return subprocess.run(["brotli", "--decompress", "--stdout"], input=data, capture_output=True, check=True).stdout


DECODERS = {"br": unbrotli, "gzip": gzip.decompress, "identity": bytes}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def build_files(site):
    """This build's id and files as its service worker lists them (name -> SHA-256)."""
    with open(os.path.join(site, "service-worker.js"), encoding="utf-8") as f:
        text = f.read()
    marker = "self.STARWISP_BUILD = "
    build, _ = json.JSONDecoder().raw_decode(text[text.index(marker) + len(marker):])
    return build


def program_file(site, suffix):
    return next(n for n in os.listdir(site) if n.startswith("starwisp.") and n.endswith(suffix))


# --- The server ---------------------------------------------------------------------------------

def test_server_encodings(site):
    server = web_server.serve(site)
    try:
        big = [program_file(site, ".wasm"), program_file(site, ".data"), program_file(site, ".js"), "index.html"]
        # (Accept-Encoding, the encoding expected)
        cases = [("gzip, deflate, br", "br"), ("gzip", "gzip"), ("br;q=0.5, gzip", "gzip"), (None, "identity"),
                 ("identity", "identity"), ("br;q=0, gzip;q=0", "identity"), ("*", "br")]
        for name in big:
            with open(os.path.join(site, name), "rb") as f:
                plain = f.read()
            for accept, expected in cases:
                status, headers, body = get(server.url + name, {"Accept-Encoding": accept} if accept else {})
                where = f"{name} with Accept-Encoding {accept!r}"
                check(status == 200, f"{where}: status {status}")
                sent_as = headers.get("Content-Encoding", "identity")
                check(sent_as == expected, f"{where}: sent as {sent_as}, expected {expected}")
                check(headers.get("Vary") == "Accept-Encoding", f"{where}: no Vary: Accept-Encoding")
                check(int(headers["Content-Length"]) == len(body), f"{where}: Content-Length is not the body's")
                check(DECODERS[expected](body) == plain, f"{where}: the body is not the file's bytes")
                if expected != "identity":
                    check(len(body) < 0.6 * len(plain), f"{where}: {len(body)} bytes for {len(plain)}: not compressed")
    finally:
        server.shutdown()


def test_server_headers(site):
    server = web_server.serve(site)
    try:
        wasm = program_file(site, ".wasm")
        # (path, type, cache control)
        cases = [(wasm, "application/wasm", web_server.FOREVER),
                 (program_file(site, ".data"), "application/octet-stream", web_server.FOREVER),
                 (program_file(site, ".js"), "text/javascript; charset=utf-8", web_server.FOREVER),
                 ("", "text/html; charset=utf-8", "no-cache"),
                 ("index.html", "text/html; charset=utf-8", "no-cache"),
                 ("service-worker.js", "text/javascript; charset=utf-8", "no-cache"),
                 ("manifest.webmanifest", "application/manifest+json", "no-cache"),
                 ("icon-192.png", "image/png", "no-cache")]
        for path, kind, caching in cases:
            status, headers, _ = get(server.url + path, {"Accept-Encoding": "br"})
            check(status == 200, f"/{path}: status {status}")
            check(headers.get("Content-Type") == kind, f"/{path}: type {headers.get('Content-Type')}, expected {kind}")
            check(headers.get("Cache-Control") == caching, f"/{path}: Cache-Control {headers.get('Cache-Control')}")
            tag = headers.get("ETag")
            check(tag, f"/{path}: no ETag")
            again, _, body = get(server.url + path, {"Accept-Encoding": "br", "If-None-Match": tag})
            check(again == 304 and not body, f"/{path}: a matching If-None-Match got {again} with {len(body)} bytes")
            if not path.endswith(".png"):
                # A validator names one encoding: the plain file is another representation.
                other, _, _ = get(server.url + path, {"If-None-Match": tag})
                check(other == 200, f"/{path}: the brotli copy's ETag matched the plain file ({other})")
        status, headers, body = get(server.url + wasm, {"Accept-Encoding": "br"}, method="HEAD")
        check(status == 200 and not body and int(headers["Content-Length"]) > 0, "HEAD: no length, or a body")
        for bad in ["../CMakeLists.txt", "%2e%2e/CMakeLists.txt", ".hidden", "missing.js", "nothere/"]:
            status, _, _ = get(server.url + bad)
            check(status == 404, f"/{bad}: status {status}, expected 404")
    finally:
        server.shutdown()


# --- Manifest and icons -------------------------------------------------------------------------

def test_manifest_and_icons(site):
    with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    for key, value in [("display", "standalone"), ("orientation", "portrait")]:
        check(manifest.get(key) == value, f"manifest: {key} is {manifest.get(key)!r}, expected {value!r}")
    for key in ("name", "short_name", "start_url", "theme_color", "background_color"):
        check(manifest.get(key), f"manifest: no {key}")
    pngs = {}
    for icon in manifest["icons"]:
        path = os.path.join(site, icon["src"])
        check(os.path.isfile(path), f"manifest: icon {icon['src']} is not in the build")
        if icon["type"] == "image/png":
            width, height = png_size(path)
            check(icon["sizes"] == f"{width}x{height}", f"{icon['src']} is {width}x{height}, listed as {icon['sizes']}")
            pngs.setdefault(icon.get("purpose", "any"), set()).add(width)
    check({192, 512} <= pngs.get("any", set()), f"manifest: no PNG icons of 192 and 512 px ({pngs})")
    check(pngs.get("maskable"), "manifest: no maskable PNG icon")
    check(png_size(os.path.join(site, "apple-touch-icon.png")) == (180, 180), "apple-touch-icon.png is not 180x180")

    server = web_server.serve(site)
    try:
        with engines.Chromium() as chromium:
            chromium.goto(server.url + "index.html")
            check(chromium.first_frame(), "the game did not start")
            page = chromium.page
            got = page.send("Page.getAppManifest")
            check(not got.get("errors"), f"Chromium's manifest errors: {got.get('errors')}")
            check(got.get("url", "").endswith("/manifest.webmanifest"), f"the page links no manifest: {got}")
            deadline = time.monotonic() + 30
            while True:  # the worker must be in charge before the page counts as installable
                errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
                if not errors or time.monotonic() > deadline:
                    break
                time.sleep(0.2)
            check(not errors, f"Chromium's installability errors: {errors}")
    finally:
        server.shutdown()


# --- The canvas's backing store, in every engine ------------------------------------------------

PICTURE_HEIGHT = 1920  # the game's UI reference height (engine/ui/canvas.hpp)
CANVAS = ("(() => { const c = Module.canvas, box = c.getBoundingClientRect(); return {canvas: [c.width, c.height],"
          " css: [box.width, box.height], ratio: devicePixelRatio, screen: Module.gameState().screen}; })()")


def canvas_after_start(browser, url):
    visit(browser, url, "the level")
    # The game's screen follows the canvas on the frame after a resize. SDL counts the page's whole
    # CSS pixels where the canvas takes its fractional size (WebKit's page is 843.98 high), so the
    # two may differ by a pixel or two.
    near = "Math.abs(c.screen[0] - c.canvas[0]) <= 2 && Math.abs(c.screen[1] - c.canvas[1]) <= 2"
    return browser.wait_for(f"(() => {{ const c = {CANVAS}; return {near} && c; }})()", 20) or browser.js(CANVAS)


def test_backing_store(site, engine):
    origin = Origin(site)
    try:
        with engines.ENGINES[engine]() as browser:
            got = canvas_after_start(browser, origin.url + "index.html?scene=Level1.1")
        (width, height), (css_w, css_h) = got["canvas"], got["css"]
        where = f"{engine}: a {css_w:g} x {css_h:g} page at {got['ratio']:g} device pixels each"
        check(got["ratio"] == 3, f"{where}: the engine did not emulate the phone's density")
        check(all(abs(a - b) <= 2 for a, b in zip(got["screen"], got["canvas"])),
              f"{where}: the game draws at {got['screen']}, the canvas is {got['canvas']}")
        check(height == PICTURE_HEIGHT, f"{where}: the canvas is {width} x {height}, not {PICTURE_HEIGHT} high")
        check(abs(width / height - css_w / css_h) < 2 / height, f"{where}: the canvas {width} x {height} is not the page's shape")
        check(width / css_w >= 2, f"{where}: {width / css_w:.2f} canvas pixels per CSS pixel: the picture is blurred")
        if engine == "chromium":
            with engines.Chromium(scale=1) as browser:
                got = canvas_after_start(browser, origin.url + "index.html?scene=Level1.1")
            check(got["canvas"] == [round(v) for v in got["css"]] == got["screen"],
                  f"chromium at 1 device pixel per CSS pixel: canvas {got['canvas']}, page {got['css']}, game {got['screen']}")
    finally:
        origin.cut()


# --- The service worker, in every engine ----------------------------------------------------------

def cache_state(build_id):
    """The build caches' names, and the files held in `build_id`'s cache. Only that cache is opened:
    opening one that the worker is deleting would make it again, empty, and keep it for ever."""
    want = json.dumps("starwisp-" + build_id)
    return ("(async () => { const keys = (await caches.keys()).filter(k => k.startsWith('starwisp-'));"
            f" const names = []; if (await caches.has({want})) for (const r of await (await caches.open({want})).keys())"
            " names.push(new URL(r.url).pathname.slice(1)); return {keys, names: names.sort()}; })()")


LOADED = ("performance.getEntriesByType('resource').map(e => new URL(e.name).pathname.slice(1))"
          ".filter(n => n.startsWith('starwisp.'))")


UPDATE = "navigator.serviceWorker.getRegistration().then(r => { if (r) r.update().catch(() => {}); return true; })"


class Origin:
    """The server of one address, whose folder can change, and which can go away and come back."""

    def __init__(self, folder):
        self.server = web_server.serve(folder)
        self.port = self.server.server_address[1]
        self.url = self.server.url

    def cut(self):
        if self.server:
            self.server.close()
            self.server = None

    def restore(self, folder):
        self.cut()
        self.server = web_server.make_server(folder, self.port)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()


def other_build(site, where):
    """A copy of the build whose program's script differs (a new release of the code): its script's
    name, index.html and the worker change; the wasm, the data and the icons do not."""
    program = os.path.join(where, "program")
    os.makedirs(program)
    files = build_files(site)["files"]
    for name in web_dist.PROGRAM:
        shutil.copy(os.path.join(site, program_file(site, name[len("starwisp"):])), os.path.join(program, name))
    js = os.path.join(program, "starwisp.js")
    with open(js, encoding="utf-8") as f:
        text = f.read()
    for name in files:  # web_dist names them again
        if name.startswith("starwisp.") and not name.endswith(".js"):
            text = text.replace(f'"{name}"', '"starwisp.' + name.rsplit(".", 1)[1] + '"', 1)
    with open(js, "w", encoding="utf-8") as f:
        f.write(text + "\n// another release\n")
    out = os.path.join(where, "web")
    web_dist.build(program, os.path.join(ROOT, "app", "web"), os.path.join(ROOT, "content", "fonts"), out)
    return out


def mixed_build(old, new, where):
    """What a server half way through an update holds: the new worker beside the old page."""
    out = os.path.join(where, "mixed")
    shutil.copytree(new, out)
    for name in ("index.html", "index.html.gz", "index.html.br"):
        shutil.copy(os.path.join(old, name), os.path.join(out, name))
    return out


def wait_worker_in_charge(browser, build, timeout=60):
    """Until the page is under a worker and the caches hold exactly `build`'s files."""
    want = {"keys": ["starwisp-" + build["id"]], "names": sorted(build["files"])}
    deadline = time.monotonic() + timeout
    state = None
    asked = 0
    while time.monotonic() < deadline:
        state = browser.js(cache_state(build["id"]))
        if state == want and browser.js("!!navigator.serviceWorker.controller"):
            return
        if time.monotonic() - asked > 2:
            # As the page does on each start: look for a new build (browsers may skip a look
            # that comes too soon after the last).
            browser.js(UPDATE)
            asked = time.monotonic()
        time.sleep(0.2)
    raise Failure(f"the worker did not hold build {build['id']} whole in {timeout} s: caches {state}")


def visit(browser, url, why):
    browser.goto(url)
    check(browser.first_frame(60), f"{why}: the game did not start")


def test_offline_and_updates(site, engine):
    work = tempfile.mkdtemp(prefix="starwisp-delivery-")
    origin = None
    try:
        old = build_files(site)
        new_site = other_build(site, work)
        new = build_files(new_site)
        check(new["id"] != old["id"], "the new build has the old one's id")
        mixed = mixed_build(site, new_site, work)
        origin = Origin(site)
        with engines.ENGINES[engine]() as browser:
            page = origin.url + "index.html?scene=Level1.1"
            visit(browser, page, "first visit")
            check(browser.js("!!navigator.serviceWorker"), "no service workers in this browser")
            wait_worker_in_charge(browser, old)

            origin.cut()
            visit(browser, page, "a repeat visit without the server")
            visit(browser, origin.url, "the home address without the server")
            loaded = browser.js(LOADED)
            check(loaded and set(loaded) <= set(old["files"]), f"offline, the page loaded {loaded}")

            # Half an update on the server: the new worker finds files that are not its build's.
            # Not in Chromium, which after a failed install waits about a minute before it
            # looks for a new worker again (the same worker code is checked in the other two).
            if engine != "chromium":
                origin.restore(mixed)
                visit(browser, page, "a visit while the server holds two builds")
                time.sleep(2)
                wait_worker_in_charge(browser, old, timeout=20)

            origin.restore(new_site)
            visit(browser, page, "the first visit after the update")
            # Chromium may take a minute or so before it looks at the worker's script again.
            wait_worker_in_charge(browser, new, timeout=150)
            bodies = {path.lstrip("/") for path, status, _, _ in origin.server.sent.take() if status == 200}
            changed = {n for n in new["files"] if old["files"].get(n) != new["files"][n]} | {"service-worker.js"}
            check(bodies <= changed, f"the update downloaded {sorted(bodies)}; only {sorted(changed)} changed")

            origin.cut()
            visit(browser, page, "the next visit, offline")
            loaded = browser.js(LOADED)
            check(loaded and set(loaded) <= set(new["files"]), f"after the update the page loaded {loaded}")
            script = browser.js("document.querySelector('script[src^=\"starwisp.\"]').getAttribute('src')")
            check(script in new["files"], f"the page that started runs {script}, not the new build's script")
    finally:
        if origin:
            origin.cut()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web"), help="the built page's folder")
    parser.add_argument("--engines", default=",".join(engines.ENGINES), help="comma-separated: chromium,firefox,webkit")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "service-worker.js")):
        print(f"delivery: {args.site} holds no build: run bash scripts/web.sh --build-only", file=sys.stderr)
        return 1
    tests = [(test_server_encodings, ()), (test_server_headers, ()), (test_manifest_and_icons, ())]
    tests += [(test_backing_store, (engine,)) for engine in args.engines.split(",")]
    tests += [(test_offline_and_updates, (engine,)) for engine in args.engines.split(",")]
    passed = failed = 0
    for test, extra in tests:
        label = test.__name__ + "".join(f"[{e}]" for e in extra)
        started = time.monotonic()
        try:
            test(args.site, *extra)
            passed += 1
            print(f"delivery: {label} passed ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception as e:  # a failed check, a broken page or a browser that did not start
            failed += 1
            detail = str(e) if isinstance(e, (Failure, engines.EngineUnavailable)) else traceback.format_exc()
            print(f"delivery: {label} FAILED: {detail}", flush=True)
    print(f"delivery: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
