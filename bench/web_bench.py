"""Benchmarks of the browser build, in headless Chromium (WebGL in software, so drawing costs more
than on a phone's GPU), served by scripts/web_server.py:
- bytes on the wire for a first visit and a repeat one (the service worker in charge);
- the first frame of a first visit on an emulated slow 4G link (1.6 Mbit/s, 150 ms) and on
  loopback, and of a repeat visit offline, median of 5 each;
- the animation-frame interval and the game's own frame work (p50/p95/p99) over 10 s of the
  heaviest part, at device scales 1 and 3, the CPU at full speed and throttled 4x; the same at full
  speed in Firefox and WebKit (tests/web/engines.py, under Xvfb), which cannot throttle;
- the frame cost of the heaviest world 1 part in the browser next to the native headless build's
  (bench/gameplay_bench.cpp, same frames), when build/release/bench/benchmarks exists.

Needs build/web/ (bash scripts/web.sh --build-only); the native comparison needs
build/release/bench/benchmarks (cmake --preset release && cmake --build --preset release --target benchmarks).

  python3 bench/web_bench.py                              every part
  python3 bench/web_bench.py --only frames --against DIR  Chromium's frame times, against another build's site"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

import cdp  # noqa: E402
import engines  # noqa: E402

SITE = os.path.join(ROOT, "build", "web")
NATIVE = os.path.join(ROOT, "build", "release", "bench", "benchmarks")
PARTS = ["Level1.1", "Level1.2", "Level1.3"]


def native_costs():
    out = subprocess.run([NATIVE, "--benchmark_filter=BM_PartFrame", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    costs = {}
    for b in json.loads(out)["benchmarks"]:
        scene = b["name"].split("/")[1].replace("_", ".")
        costs[scene] = b["us_per_frame"]
    return costs


def browser_cost(base, scene):
    with cdp.Browser() as browser:
        browser.page.send("Page.navigate", url=f"{base}index.html?bench={scene}")
        line = browser.page.wait_for_log(lambda l: l.startswith("bench ") or l.startswith("starwisp:"), 120)
    match = line and re.search(r"([\d.]+) us per frame without drawing, ([\d.]+) us with drawing", line)
    if not match:
        raise SystemExit(f"the page's bench of {scene} said: {line}")
    return float(match.group(1)), float(match.group(2))



# --- Delivery: bytes on the wire, first frame on a slow link and offline, frame times ------------

sys.path.insert(0, os.path.join(ROOT, "scripts"))
import web_server  # noqa: E402

SLOW_4G = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 0.75e6 / 8}
HEAVIEST = "Level6.3"
# The rAF interval and the game's own frame function (Emscripten's main-loop iteration), timed in
# the page for `ms` milliseconds.
FRAME_TIMES = """new Promise((done) => {
  const work = [], gaps = [];
  const run = Browser.mainLoop.runIter;
  Browser.mainLoop.runIter = function (f) { const t = performance.now(); run.call(this, f); work.push(performance.now() - t); };
  let last = 0; const end = performance.now() + MS;
  const tick = (now) => { if (last) gaps.push(now - last); last = now;
    if (now < end) requestAnimationFrame(tick); else { Browser.mainLoop.runIter = run; done({work, gaps}); } };
  requestAnimationFrame(tick);
})"""


def percentiles(values):
    values = sorted(values)
    at = lambda p: values[min(len(values) - 1, int(p / 100 * len(values)))]
    return f"p50 {at(50):5.1f}  p95 {at(95):5.1f}  p99 {at(99):5.1f} ms"


def first_frame_ms(page, timeout=120):
    line = page.wait_for_log(lambda l: l.startswith("first frame at"), timeout)
    if not line:
        raise SystemExit("no first frame within %d s" % timeout)
    return float(re.search(r"at (\d+)", line).group(1))


def worker_in_charge(browser, timeout=90):
    state = ("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active && "
             "r.active.state == 'activated' && navigator.serviceWorker.controller))")
    deadline = time.monotonic() + timeout
    while not browser.page.evaluate(state):
        if time.monotonic() > deadline:
            raise SystemExit("the service worker did not take charge")
        time.sleep(0.2)


def wire_and_first_frames(site, runs=5):
    raw = {name: os.path.getsize(os.path.join(site, name)) for name in os.listdir(site)
           if not name.endswith((".br", ".gz"))}
    server = web_server.serve(site)
    slow, loopback, offline = [], [], []
    first_bytes = repeat_bytes = first_raw = 0
    try:
        for run in range(runs):
            with cdp.Browser(width=390, height=844, scale=3) as browser:
                page = browser.page
                page.send("Network.enable")
                page.send("Network.emulateNetworkConditions", **SLOW_4G)
                server.sent.take()
                page.send("Page.navigate", url=server.url + "index.html")
                slow.append(first_frame_ms(page))
                worker_in_charge(browser)
                if run == 0:
                    sent = server.sent.take()
                    first_bytes = sum(size for _, _, _, size in sent)
                    first_raw = sum(raw.get(path.lstrip("/") or "index.html", 0) for path, status, _, _ in sent
                                    if status == 200)
                page.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                          uploadThroughput=-1)
                page.send("Page.navigate", url=server.url + "index.html")
                first_frame_ms(page)
                if run == 0:
                    repeat_bytes = sum(size for _, _, _, size in server.sent.take())
                page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                          uploadThroughput=-1)
                page.log.clear()
                page.send("Page.navigate", url=server.url + "index.html")
                offline.append(first_frame_ms(page))
            with cdp.Browser(width=390, height=844, scale=3) as browser:
                browser.page.send("Page.navigate", url=server.url + "index.html")
                loopback.append(first_frame_ms(browser.page))
    finally:
        server.shutdown()
    print(f"bytes on the wire: first visit {first_bytes / 1e6:.3f} MB (the same files raw: {first_raw / 1e6:.3f} MB; "
          f"goal at most 1.2 MB), repeat visit {repeat_bytes / 1e3:.1f} kB")
    show = lambda xs: f"median {statistics.median(xs):.0f} ms ({', '.join(f'{x:.0f}' for x in xs)})"
    print(f"first frame, first visit, slow 4G (1.6 Mbit/s, 150 ms): {show(slow)}  (goal under 8000)")
    print(f"first frame, first visit, loopback:                     {show(loopback)}")
    print(f"first frame, repeat visit offline (service worker):     {show(offline)}  (goal under 500)")


def frame_times(sites, seconds=10):
    """`sites` maps a label to a built site; with more than one, each configuration is measured on
    every site in turn, so that an A/B comparison shares the machine's load."""
    servers = {label: web_server.serve(site) for label, site in sites.items()}
    try:
        print(f"frames over {seconds} s of {HEAVIEST}, headless Chromium (WebGL in software):")
        for scale in (1, 3):
            for cpu in (1, 4):
                for label, server in servers.items():
                    with cdp.Browser(width=390, height=844, scale=scale) as browser:
                        page = browser.page
                        page.send("Page.navigate", url=f"{server.url}index.html?scene={HEAVIEST}")
                        first_frame_ms(page)
                        page.pump(3.0)  # the level's opening
                        page.send("Emulation.setCPUThrottlingRate", rate=cpu)
                        got = page.evaluate(FRAME_TIMES.replace("MS", str(seconds * 1000)), timeout=seconds + 60)
                        canvas = page.evaluate("Module.canvas.width + ' x ' + Module.canvas.height")
                    gaps, work = got["gaps"], got["work"]
                    name = f"{label}: " if len(servers) > 1 else ""
                    print(f"  {name}scale {scale} (canvas {canvas}), CPU /{cpu}: "
                          f"{1000 * len(gaps) / sum(gaps):5.1f} frames/s; "
                          f"interval {percentiles(gaps)}; game's frame work {percentiles(work)}")
    finally:
        for server in servers.values():
            server.shutdown()


def frame_times_elsewhere(site, seconds=10):
    """The same figures in Firefox and WebKit (under Xvfb, Mesa's software GL), where neither can
    throttle the CPU: at full speed only."""
    server = web_server.serve(site)
    try:
        for name in ("firefox", "webkit"):
            print(f"frames over {seconds} s of {HEAVIEST}, {name} under Xvfb (WebGL in software):")
            for scale in (1, 3):
                try:
                    with engines.ENGINES[name](scale=scale) as browser:
                        browser.goto(f"{server.url}index.html?scene={HEAVIEST}")
                        if not browser.first_frame(120):
                            raise SystemExit(f"{name}: no first frame within 120 s")
                        time.sleep(3.0)  # the level's opening
                        got = browser.js(FRAME_TIMES.replace("MS", str(seconds * 1000)))
                        canvas = browser.js("Module.canvas.width + ' x ' + Module.canvas.height")
                except engines.EngineUnavailable as why:
                    print(f"  {name} cannot start here: {why}")
                    break
                gaps, work = got["gaps"], got["work"]
                print(f"  scale {scale} (canvas {canvas}), CPU /1: {1000 * len(gaps) / sum(gaps):5.1f} frames/s; "
                      f"interval {percentiles(gaps)}; game's frame work {percentiles(work)}")
    finally:
        server.shutdown()


def native_comparison(site):
    if not os.path.exists(NATIVE):
        print(f"{NATIVE} is missing: no comparison with the native build")
        return
    server = web_server.serve(site)
    try:
        costs = native_costs()
        heaviest = max(costs, key=costs.get)
        logic, drawn = browser_cost(server.url, heaviest)
    finally:
        server.shutdown()
    native = costs[heaviest]
    print(f"frame cost of {heaviest} (the heaviest world 1 part natively):")
    print(f"  native headless   {native:8.1f} us")
    print(f"  browser, no draw  {logic:8.1f} us   x{logic / native:.2f} of native")
    print(f"  browser, drawn    {drawn:8.1f} us   (WebGL in software; share of a 16.7 ms frame "
          f"{drawn / 16667:.2f})")


PARTS_OF_THE_RUN = ("wire", "frames", "engines", "native")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", action="append", choices=PARTS_OF_THE_RUN,
                        help="run only this part (again for more): wire (bytes and first frames), frames "
                             "(Chromium's frame times), engines (Firefox and WebKit), native (the comparison)")
    parser.add_argument("--against", metavar="SITE",
                        help="another build's site folder: Chromium's frame times of both, one configuration "
                             "after the other (an A/B comparison in one run)")
    args = parser.parse_args()
    parts = args.only or PARTS_OF_THE_RUN
    sites = {"this build": SITE}
    if args.against:
        sites = {"against": args.against, "this build": SITE}
    for site in sites.values():
        if not os.path.exists(os.path.join(site, "index.html")):
            raise SystemExit(f"{site}/index.html is missing; see this file's first lines")
    print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}")
    if "wire" in parts:
        wire_and_first_frames(SITE)
    if "frames" in parts:
        frame_times(sites)
    if "engines" in parts:
        frame_times_elsewhere(SITE)
    if "native" in parts:
        native_comparison(SITE)
    print(f"load average at the end {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
