#!/usr/bin/python3
"""Runs the benchmark of legacy_graph_records_bench.cpp and its peer on the
same records in one run: 10^4 layout-3 graph records of 10 series of 400
observations are written once by tests/support/old_graph_records.py into a
temporary folder, then rounds alternate between its reader (the file read
whole, struct for the counts, numpy.frombuffer for the float block, the
statistics and 16-bit codes of every series in numpy) and the benchmark reading
the same file through OSTREL_BENCH_DATA, so that both meet the same load.
Prints Ostrel ms and Python ms (medians and minimums over the rounds) and the
ratio of the medians.

Usage: legacy_graph_records_peers.py BUILD_DIR [rounds]"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import old_graph_records  # noqa: E402


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "legacy_graphs_bench.wf1")
        old_graph_records.write_bench(path, 10000)
        python_ms, ostrel_ms = [], []
        for _ in range(rounds):
            python_ms.append(old_graph_records.read_bench(path)[1] * 1000)
            out = subprocess.run([os.path.join(build, "bench", "graph_bench"),
                                  "--benchmark_filter=^BM_ReadLayout3Records(/|$)",
                                  "--benchmark_format=json", "--benchmark_repetitions=3"],
                                 env=dict(os.environ, OSTREL_BENCH_DATA=folder), check=True,
                                 capture_output=True, text=True).stdout
            ostrel_ms.extend(b["real_time"] for b in json.loads(out)["benchmarks"]
                             if b.get("run_type") == "iteration")
        ours, theirs = statistics.median(ostrel_ms), statistics.median(python_ms)
        print("BM_ReadLayout3Records\tOstrel %.1f ms (min %.1f)\tPython %.1f ms (min %.1f)\t%.1fx"
              % (ours, min(ostrel_ms), theirs, min(python_ms), theirs / ours))


if __name__ == "__main__":
    main()
