#!/usr/bin/python3
"""Runs the benchmarks of stat_layers_bench.cpp and their peer on the same
texts in one run: 10^5 option texts of the eleven layer kinds (the benchmark's
own samples with their numbers varied) are written to a temporary folder, a
Python parse of them (split at "," and then "=", float() of every value that is
a number) is timed, then the benchmark reads them through OSTREL_BENCH_DATA.
Prints op, Ostrel ms, Python ms (medians).

Usage: stat_layers_peers.py BUILD_DIR [repetitions]"""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SAMPLES = [
    "anchor={a},binw=freedman,scale=dens,nofill",
    "k=n,b={f},b,x,ngrid={n}",
    "dist=tdist,p3={n},fill,c=1e-6,m=200",
    "noci,q=v,lgnd=none",
    "q=b,noline,dist=exp,p1={a}",
    "q=t,noline",
    "yl,xd=3,m={n}",
    "k=u,d=3,ngrid={n},lgnd=short",
    "b={f},d=1,x,u,s,m=4",
    "lgnd=det",
    'size="{f} 0.9 0.99",c',
]


def texts():
    rng = random.Random(20261217)
    out = []
    for i in range(100000):
        kind = i % 11
        out.append((kind, SAMPLES[kind].format(a=rng.randint(-5, 5), f="0.%02d" % rng.randint(1, 99),
                                               n=rng.randint(10, 999))))
    return out


def parse(lines):
    fields = 0
    for _, text in lines:
        for item in text.split(","):
            key, _, value = item.partition("=")
            if value:
                for word in value.strip('"').split():
                    try:
                        float(word)
                        fields += 1
                    except ValueError:
                        pass
    return fields


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    lines = texts()
    samples = []
    for _ in range(reps):
        start = time.perf_counter()
        parse(lines)
        samples.append(time.perf_counter() - start)
    python_ms = statistics.median(samples) * 1e3
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "layer_texts.txt"), "w") as handle:
            for kind, text in lines:
                handle.write("%d\t%s\n" % (kind, text))
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, TMPDIR=folder)
        result = subprocess.run([os.path.join(build, "bench", "graph_bench"),
                                 "--benchmark_filter=^(BM_ParseValidatePrintClone|BM_SaveReloadPageOfLists)(/|$)",
                                 "--benchmark_format=json", "--benchmark_repetitions=%d" % reps], env=env, check=True,
                                capture_output=True, text=True)
    runs = json.loads(result.stdout)["benchmarks"]
    for name in ("BM_ParseValidatePrintClone", "BM_SaveReloadPageOfLists"):
        times = [r["real_time"] for r in runs if r.get("run_name") == name and r.get("run_type") == "iteration"]
        ostrel = statistics.median(times) if times else float("nan")
        peer = python_ms if name == "BM_ParseValidatePrintClone" else float("nan")
        print("%s\t%.1f\t%.1f" % (name, ostrel, peer))


if __name__ == "__main__":
    main()
