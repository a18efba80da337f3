#!/bin/sh
# One run of the choice-model benchmark beside its peers on data of the same
# design: logit and Poisson with a constant and 9 regressors on 10^6
# observations (R's glm, statsmodels' Logit and Poisson by Newton steps)
# and ordered probit with 10 regressors on 10^5 (MASS::polr,
# statsmodels' OrderedModel). Prints seconds per estimation (median of the
# repetitions); each peer only when it is installed.
#   bench/choice_models_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_Logit|BM_Poisson|BM_OrderedProbit)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_format=json >"$out/ostrel.json"
cat >"$out/peers.R" <<RSCRIPT
set.seed(20261216); n <- 1000000; k <- 10
X <- matrix(rnorm(n*k), n, k); b <- 0.1*(1:k)*ifelse((0:(k-1)) %% 2 == 1, -1, 1)
index <- 0.2 + drop(X[, 1:9] %*% b[1:9])
yb <- as.integer(index + rlogis(n) > 0); yc <- rpois(n, exp(index/2))
latent <- drop(X %*% b) + rnorm(n); yo <- ifelse(latent < -0.5, 1, ifelse(latent < 0.5, 2, 3))
d <- data.frame(X, yb=yb, yc=yc, yo=yo)
write.csv(d, "$out/data.csv", row.names=FALSE)
f9 <- as.formula(paste("~", paste0("X", 1:9, collapse="+")))
time <- function(label, f) for (i in 1:$reps) cat(label, "\t", system.time(f())[["elapsed"]], "\n", sep="")
time("R glm logit", function() glm(update(f9, yb ~ .), binomial("logit"), d))
time("R glm poisson", function() glm(update(f9, yc ~ .), poisson, d))
o <- d[1:100000, ]
if (requireNamespace("MASS", quietly=TRUE))
  time("R MASS::polr ordered probit", function() MASS::polr(as.formula(paste("factor(yo) ~", paste0("X", 1:10, collapse="+"))), o, method="probit", Hess=TRUE))
RSCRIPT
: >"$out/peers.tsv"
if command -v Rscript >/dev/null; then OPENBLAS_NUM_THREADS=1 Rscript "$out/peers.R" >>"$out/peers.tsv" 2>/dev/null; fi
if [ -f "$out/data.csv" ] && /usr/bin/python3 -c "import statsmodels" 2>/dev/null; then
    OPENBLAS_NUM_THREADS=1 /usr/bin/python3 - "$out/data.csv" "$reps" >>"$out/peers.tsv" <<'PY'
import sys, time, pandas as pd, statsmodels.api as sm
from statsmodels.miscmodels.ordinal_model import OrderedModel
d = pd.read_csv(sys.argv[1]); reps = int(sys.argv[2])
X = sm.add_constant(d[["X%d" % j for j in range(1, 10)]])
o = d.iloc[:100000]
def run(label, f):
    for _ in range(reps):
        t = time.perf_counter(); f(); print("%s\t%g" % (label, time.perf_counter() - t))
run("statsmodels Logit", lambda: sm.Logit(d.yb, X).fit(method="newton", disp=0))
run("statsmodels Poisson", lambda: sm.Poisson(d.yc, X).fit(method="newton", disp=0))
run("statsmodels OrderedModel probit", lambda: OrderedModel(o.yo, o[["X%d" % j for j in range(1, 11)]], distr="probit").fit(method="bfgs", disp=0))
PY
fi
/usr/bin/python3 - "$out/ostrel.json" "$out/peers.tsv" <<'PY'
import json, sys, statistics
times = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        times.setdefault("ostrel " + b["run_name"].split("/")[0].replace("BM_", ""), []).append(b["real_time"] / 1e3)
for line in open(sys.argv[2]):
    f = line.rstrip("\n").split("\t")
    if len(f) == 2:
        times.setdefault(f[0].strip(), []).append(float(f[1]))
for name, ts in times.items():
    print("%-45s %8.3f s" % (name, statistics.median(ts)))
PY
