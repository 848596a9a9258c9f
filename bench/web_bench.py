"""Benchmarks of the browser build, in headless Chromium (WebGL in software, so drawing costs more
than on a phone's GPU): page load to first frame (median of 5 first visits, each in a fresh
profile), the gzip sizes of what the page downloads, and the frame cost of the heaviest world 1
part in the browser next to the native headless build's (bench/gameplay_bench.cpp, same frames).

Needs build/web/ (bash scripts/web.sh --build-only) and build/release/bench/benchmarks
(cmake --preset release && cmake --build --preset release --target benchmarks)."""

import gzip
import json
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

import browser_test  # noqa: E402  (the page server)
import cdp  # noqa: E402

SITE = os.path.join(ROOT, "build", "web")
NATIVE = os.path.join(ROOT, "build", "release", "bench", "benchmarks")
PARTS = ["Level1.1", "Level1.2", "Level1.3"]


def sizes():
    print("download sizes (raw -> gzip -9):")
    total = 0
    for name in ("starwisp.wasm", "starwisp.js", "starwisp.data", "index.html", "shell.js"):
        raw = open(os.path.join(SITE, name), "rb").read()
        packed = len(gzip.compress(raw, 9))
        total += packed
        print(f"  {name:14} {len(raw) / 1024:8.1f} KiB -> {packed / 1024:8.1f} KiB")
    print(f"  {'all':14} {'':8}          {total / 1024:8.1f} KiB")


def first_frame(base, runs=5):
    times = []
    for _ in range(runs):
        with cdp.Browser() as browser:
            browser.page.send("Page.navigate", url=base + "index.html")
            line = browser.page.wait_for_log(lambda l: l.startswith("first frame at"), 60)
            if not line:
                raise SystemExit("no first frame within 60 s")
            times.append(float(re.search(r"at (\d+)", line).group(1)))
    print(f"page load to first frame: median {statistics.median(times):.0f} ms of {runs} first visits "
          f"(each: {', '.join(f'{t:.0f}' for t in times)} ms)")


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


def main():
    for need in (os.path.join(SITE, "index.html"), NATIVE):
        if not os.path.exists(need):
            raise SystemExit(f"{need} is missing; see this file's first lines")
    server = browser_test.serve(SITE)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}")
    sizes()
    first_frame(base)
    costs = native_costs()
    heaviest = max(costs, key=costs.get)
    logic, drawn = browser_cost(base, heaviest)
    native = costs[heaviest]
    print(f"frame cost of {heaviest} (the heaviest world 1 part natively):")
    print(f"  native headless   {native:8.1f} us")
    print(f"  browser, no draw  {logic:8.1f} us   x{logic / native:.2f} of native")
    print(f"  browser, drawn    {drawn:8.1f} us   (WebGL in software; share of a 16.7 ms frame "
          f"{drawn / 16667:.2f})")
    server.shutdown()


if __name__ == "__main__":
    main()
