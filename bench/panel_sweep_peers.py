#!/usr/bin/python3
"""Runs the benchmark of panel_sweep_bench.cpp and its peers in one run on the
same panel of 10^4 cross-sections by 20 periods and ten regressors
(x_j = sin(0.37 r (j+1)) + 0.01 c j + 0.1 t for row r = 20 c + t, y = sum of the x_j +
sin(r)), balanced and with every row r % 7 == 3 left out: pandas'
x - x.groupby(c).transform("mean") (two-way: minus the period means, plus
the overall mean, balanced only) followed by X.T @ X and X.T @ y, and R's
plm model.matrix of the within model (effect "individual" or "twoways")
followed by crossprod. Prints case, Ostrel ms, pandas ms, plm ms (medians).

Usage: panel_sweep_peers.py BUILD_DIR [repetitions]"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np
import pandas as pd

R_SCRIPT = r"""
suppressMessages(library(plm))
args <- commandArgs(TRUE); reps <- as.integer(args[1])
n <- 200000; r <- 0:(n - 1); cc <- r %/% 20; tt <- r %% 20
d <- data.frame(c = cc, t = tt)
y <- sin(r)
for (j in 1:10) { x <- sin(0.37 * r * j) + 0.01 * cc * (j - 1) + 0.1 * tt; d[[paste0("x", j)]] <- x; y <- y + x }
d$y <- y
f <- as.formula(paste("y ~", paste0("x", 1:10, collapse = " + ")))
for (unb in c(FALSE, TRUE)) {
  dd <- if (unb) d[r %% 7 != 3, ] else d
  p <- pdata.frame(dd, index = c("c", "t"))
  for (eff in c("individual", "twoways")) {
    run <- function() { m <- plm(f, data = p, model = "within", effect = eff); X <- model.matrix(m); list(crossprod(X), crossprod(X, pmodel.response(m))) }
    run()
    ms <- median(sapply(seq_len(reps), function(i) system.time(run())[["elapsed"]])) * 1000
    cat(sprintf("%d %s %.1f\n", unb, eff, ms))
  }
}
"""


def data(unbalanced):
    n = 200000
    r = np.arange(n)
    c, t = r // 20, r % 20
    cols = {"c": c, "t": t}
    y = np.sin(r.astype(float))
    for j in range(10):
        x = np.sin(0.37 * r * (j + 1)) + 0.01 * c * j + 0.1 * t
        cols["x%d" % j] = x
        y = y + x
    cols["y"] = y
    frame = pd.DataFrame(cols)
    return frame[r % 7 != 3] if unbalanced else frame


def pandas_ms(frame, twoway, reps):
    names = ["x%d" % j for j in range(10)] + ["y"]
    def run():
        v = frame[names]
        m = v - v.groupby(frame.c).transform("mean")
        if twoway:
            m = m - v.groupby(frame.t).transform("mean") + v.mean()
        X = m[names[:-1]].to_numpy()
        return X.T @ X, X.T @ m["y"].to_numpy()
    run()
    times = []
    for _ in range(reps):
        start = time.perf_counter()
        run()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    out = subprocess.run([build + "/bench/estimation_bench",
                          "--benchmark_filter=^SweptMoments(/|$)", "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % reps],
                         capture_output=True, text=True, check=True, env={"OPENBLAS_NUM_THREADS": "1"})
    ours = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[b["run_name"]] = b["real_time"]
    r_out = subprocess.run(["Rscript", "-e", R_SCRIPT, str(reps)], capture_output=True, text=True, check=True,
                           env={"OPENBLAS_NUM_THREADS": "1", "PATH": "/usr/bin:/bin"})
    plm = {}
    for line in r_out.stdout.split("\n"):
        if line.strip():
            unb, eff, ms = line.split()
            plm[(int(unb), eff == "twoways")] = float(ms)
    print("case\tOstrel ms\tpandas ms\tplm ms")
    for unb in (0, 1):
        frame = data(unb)
        for twoway in (0, 1):
            name = "SweptMoments/unbalanced:%d/twoway:%d" % (unb, twoway)
            # The pandas two-way sweep is exact on the balanced panel only.
            p = pandas_ms(frame, twoway, reps) if not (unb and twoway) else float("nan")
            print("%s\t%.1f\t%.1f\t%.1f" % (name, ours.get(name, float("nan")), p, plm[(unb, bool(twoway))]))


if __name__ == "__main__":
    main()
