#!/usr/bin/env python3
"""The browser build's frame time beside the desktop build's, on the same machine, quality and
size: `sideslip --frame-bench N --offscreen` (Mesa's llvmpipe) and the page's ?bench=N in headless
Chromium, with WebGL 2 drawn by SwiftShader (what the browser tests use) and by llvmpipe through
ANGLE. Rounds alternate between them; the load average is printed with each round.

    bench/web_frame_bench.py [--native build/sideslip] [--web build-web] [--rounds 2]
                             [--quality 2 5] [--size 1280x720]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from devtools import Browser, find_chromium  # noqa: E402
from game_page import GamePage, Server  # noqa: E402

LLVMPIPE = ("--use-gl=angle", "--use-angle=gl-egl", "--ignore-gpu-blocklist")
LINE = re.compile(r"frame median ([\d.]+) ms, p99 ([\d.]+) ms")


def native(binary, quality, size):
    out = subprocess.run([binary, "--frame-bench", str(quality), "--offscreen", "--size", size],
                         capture_output=True, text=True, timeout=600).stdout
    m = LINE.search(out)
    return float(m[1]), float(m[2])


def web(chromium, url, gl_args, quality, size):
    w, h = (int(v) for v in size.split("x"))
    with Browser(chromium, gl_args=gl_args) as b:
        b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1,
               mobile=False)
        GamePage(b, url).open(f"?bench={quality}")
        b.wait_for("!window.sideslipLeft && window.Module && Module.benchMedianMs !== undefined",
                   900, "the frame benchmark")
        return b.evaluate("Module.benchMedianMs"), b.evaluate("Module.benchP99Ms")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--native", default=os.path.join(ROOT, "build", "sideslip"))
    p.add_argument("--web", default=os.path.join(ROOT, "build-web"))
    p.add_argument("--rounds", type=int, default=2)
    p.add_argument("--quality", type=int, nargs="+", default=[2, 5])
    p.add_argument("--size", default="1280x720")
    args = p.parse_args()
    chromium = find_chromium()
    server = Server(args.web)
    runs = {"native": lambda q: native(args.native, q, args.size),
            "web swiftshader": lambda q: web(chromium, server.url, Browser.SWIFTSHADER, q,
                                             args.size),
            "web llvmpipe": lambda q: web(chromium, server.url, LLVMPIPE, q, args.size)}
    results = {}
    try:
        for r in range(args.rounds):
            for q in args.quality:
                for name, run in runs.items():
                    median, p99 = run(q)
                    results.setdefault((q, name), []).append((median, p99))
                    load = os.getloadavg()[0]
                    print(f"round {r + 1} quality {q} {name:16} median {median:6.2f} ms  "
                          f"p99 {p99:6.2f} ms  (load {load:.1f})", flush=True)
    finally:
        server.close()
    print(f"\n{args.size}, median of rounds | median ms | p99 ms | x native (median, p99)")
    for q in args.quality:
        base = [statistics.median(v) for v in zip(*results[(q, "native")])]
        for name in runs:
            m = [statistics.median(v) for v in zip(*results[(q, name)])]
            print(f"quality {q} {name:16} | {m[0]:6.2f} | {m[1]:6.2f} | "
                  f"{m[0] / base[0]:.2f} {m[1] / base[1]:.2f}")


if __name__ == "__main__":
    main()
