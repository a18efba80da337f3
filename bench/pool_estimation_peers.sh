#!/bin/sh
# Runs the benchmarks of pool_estimation_bench.cpp and their peers on the same
# data in one run: y on a constant and x_1 .. x_10 over N = 1,000
# cross-sections of T = 50 periods (r = c T + t, x_j = sin(0.37 r (j + 1)) +
# 0.01 c j + 0.1 t, y = sum of the x_j + frac(sin(12.9898 r) 43758.5453) +
# sin(c)): pooled, cross-section fixed and random effects, cross-section
# weights iterated, period SUR and White cross-section (clustered by period)
# standard errors; and cross-section SUR over N = 50 by T = 1,000 with y
# missing in the odd cross-sections at t %% 11 == 5. Peers: plm (pooling,
# within, random, pggls pooling for period SUR, vcovHC arellano by time), gretl
# (ols, panel --fixed-effects, --random-effects, --unit-weights --iterate,
# ols --cluster=time) and systemfit (SUR with the slopes restricted equal).
# plm and systemfit run once (medians of the repetitions); Ostrel and
# gretl alternate over several rounds, so that both meet the same load:
# each round gives Ostrel's fastest repetition and gretl's, and the last
# lines give the median and the minimum of the rounds' figures, and the
# ratio of Ostrel's to gretl's (pooled to ols, CX=F to --fixed-effects,
# CX=R to --random-effects, ITER=SIM to --unit-weights --iterate, CXWHITE
# to --cluster=t). Each tool's peak resident memory from /usr/bin/time.
# Usage: pool_estimation_peers.sh BUILD_DIR [repetitions] [rounds]
# Every process runs with glibc's huge-page advice for its allocations, as
# the shared peers do: page faults on fresh memory are costly here, and
# each estimation allocates its stacked data anew.
set -e
export GLIBC_TUNABLES=glibc.malloc.hugetlb=1
build=$1; reps=${2:-3}; rounds=${3:-5}; work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
OPENBLAS_NUM_THREADS=1 /usr/bin/time -f "R peak %M KB" Rscript - "$reps" "$work" <<'RS' 2>&1
suppressMessages({library(plm); library(sandwich); library(systemfit)})
args <- commandArgs(TRUE); reps <- as.integer(args[1]); work <- args[2]
noise <- function(r) { v <- sin(12.9898 * r) * 43758.5453; v - floor(v) }
make <- function(n, t, holes) {
  r <- 0:(n * t - 1); cc <- r %/% t; tt <- r %% t
  d <- data.frame(c = cc, t = tt); y <- noise(r) + sin(cc)
  for (j in 1:10) { x <- sin(0.37 * r * j) + 0.01 * cc * (j - 1) + 0.1 * tt; d[[paste0("x", j)]] <- x; y <- y + x }
  if (holes) y[cc %% 2 == 1 & tt %% 11 == 5] <- NA
  d$y <- y; d
}
d <- make(1000, 50, FALSE)
write.csv(d, file.path(work, "pool.csv"), row.names = FALSE)
f <- as.formula(paste("y ~", paste0("x", 1:10, collapse = " + ")))
p <- pdata.frame(d, index = c("c", "t"))
time <- function(run) median(sapply(seq_len(reps), function(i) system.time(run())[["elapsed"]])) * 1000
cat(sprintf("plm pooled %.0f ms\n", time(function() plm(f, p, model = "pooling"))))
cat(sprintf("plm within %.0f ms\n", time(function() plm(f, p, model = "within"))))
cat(sprintf("plm random %.0f ms\n", time(function() plm(f, p, model = "random"))))
cat(sprintf("plm pggls pooling (period SUR) %.0f ms\n", time(function() pggls(f, p, model = "pooling"))))
cat(sprintf("plm pooled + vcovHC arellano by time %.0f ms\n",
            time(function() vcovHC(plm(f, p, model = "pooling"), method = "arellano", cluster = "time", type = "HC0"))))
s <- make(50, 1000, TRUE)
wide <- reshape(s, idvar = "t", timevar = "c", direction = "wide")
eqs <- lapply(0:49, function(i) as.formula(paste0("y.", i, " ~ ", paste0("x", 1:10, ".", i, collapse = " + "))))
names(eqs) <- paste0("e", 0:49)
R <- do.call(rbind, lapply(0:49, function(i) diag(11)))
cat(sprintf("systemfit SUR %.0f ms\n", time(function()
  systemfit(eqs, "SUR", data = wide, restrict.regMat = R, methodResidCov = "noDfCor", residCovRestricted = TRUE))))
RS
cat > "$work/run.inp" <<GI
open $work/pool.csv --quiet
setobs c t --panel-vars
list X = x1 x2 x3 x4 x5 x6 x7 x8 x9 x10
matrix best = ones(1, 5) * 1e10
loop i = 1..$reps --quiet
  set stopwatch
  ols y const X --quiet
  best[1] = xmin(best[1], \$stopwatch)
  set stopwatch
  panel y const X --fixed-effects --quiet
  best[2] = xmin(best[2], \$stopwatch)
  set stopwatch
  panel y const X --random-effects --quiet
  best[3] = xmin(best[3], \$stopwatch)
  set stopwatch
  # On these data gretl stops at its iteration limit without converging.
  catch panel y const X --unit-weights --iterate --quiet
  best[4] = xmin(best[4], \$stopwatch)
  set stopwatch
  ols y const X --cluster=t --quiet
  best[5] = xmin(best[5], \$stopwatch)
endloop
printf "gretl pooled %.1f ms, fixed %.1f ms, random %.1f ms, iterated unit weights %.1f ms, clustered by period %.1f ms\n", \
  best[1]*1000, best[2]*1000, best[3]*1000, best[4]*1000, best[5]*1000
GI
# Rounds: Ostrel's benchmarks, then gretl's fits, each the fastest of its
# repetitions, in milliseconds.
round=1
while [ "$round" -le "$rounds" ]; do
  OPENBLAS_NUM_THREADS=1 /usr/bin/time -o "$work/ostrel_peak" -f "%M" "$build/bench/estimation_bench" \
      --benchmark_filter='^(PoolEstimation|PoolCrossSectionSur)(/|$)' \
      --benchmark_repetitions="$reps" --benchmark_format=csv 2>/dev/null |
    awk -F, -v round="$round" '/^"Pool/ && $1 !~ /_(mean|median|stddev|cv)"$/ { name = $1; gsub(/"/, "", name); ms = $3 + 0;
        if ($5 == "us") ms /= 1000; if ($5 == "s") ms *= 1000;
        if (!(name in best) || ms < best[name]) best[name] = ms }
      END { for (name in best) printf "ostrel %d %s %.2f\n", round, name, best[name] }' >> "$work/rounds"
  OPENBLAS_NUM_THREADS=1 /usr/bin/time -o "$work/gretl_peak" -f "%M" gretlcli -b "$work/run.inp" 2>/dev/null |
    awk -v round="$round" '/^gretl pooled/ { gsub(/,/, ""); printf "gretl %d ols %s\ngretl %d fixed %s\ngretl %d random %s\ngretl %d iterated %s\ngretl %d cluster %s\n",
        round, $3, round, $6, round, $9, round, $14, round, $19 }' >> "$work/rounds"
  round=$((round + 1))
done
echo "ostrel peak $(cat "$work/ostrel_peak") KB, gretl peak $(cat "$work/gretl_peak") KB"
sort -k3,3 -k1,1 -k4,4n "$work/rounds" | awk '
  { key = $1 " " $3; n[key]++; v[key, n[key]] = $4 }
  END {
    for (key in n) {
      m = n[key]
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[key, j] < v[key, i]) { t = v[key, i]; v[key, i] = v[key, j]; v[key, j] = t }
      med = m % 2 ? v[key, (m + 1) / 2] : (v[key, m / 2] + v[key, m / 2 + 1]) / 2
      median[key] = med; minimum[key] = v[key, 1]
      printf "%s: median %.1f ms, min %.1f ms over %d rounds\n", key, med, v[key, 1], m
    }
    split("PoolEstimation/kind:0 ols PoolEstimation/kind:1 fixed PoolEstimation/kind:2 random PoolEstimation/kind:3 iterated PoolEstimation/kind:5 cluster", pairs, " ")
    for (i = 1; i < 10; i += 2) {
      a = "ostrel " pairs[i]; b = "gretl " pairs[i + 1]
      if ((a in median) && (b in median) && median[b] > 0)
        printf "ratio %s / gretl %s: %.2f (medians), %.2f (minimums)\n", pairs[i], pairs[i + 1], median[a] / median[b], minimum[a] / minimum[b]
    }
  }' | sort
