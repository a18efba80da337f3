#!/bin/sh
# The peers' drawings beside the pictures recursive_ls_test.cpp and
# confidence_ellipse_test.cpp write: statsmodels' RecursiveLS series of the
# macro data (cusum, cusum_squares, the recursive residuals and the
# coefficients with +-2 S.E.) and car's ellipse of the regression fixture,
# drawn by R's plain plot and lines into <build>/pictures/equation/*_peer.png.
# Not run by the tests (CI has no peers).
#   tests/estimation/equation/diagnostics/rls_pictures.sh <build dir>
set -e
dir=${1:?build directory}/pictures/equation
mkdir -p "$dir"
/usr/bin/python3 - "$dir/rls_peer.csv" <<'PY'
import sys, numpy as np
from statsmodels.datasets import macrodata
from statsmodels.regression.recursive_ls import RecursiveLS
import statsmodels.api as sm
d = macrodata.load_pandas().data
r = RecursiveLS(d['cpi'].values, sm.add_constant(d['m1'].values)).fit()
k = 2
f = r.recursive_coefficients
rows = np.column_stack([np.arange(k + 1, 204), r.resid_recursive[k:], r.cusum, r.cusum_squares,
                        f.filtered[1][k:], np.sqrt(f.filtered_cov[1, 1, k:])])
np.savetxt(sys.argv[1], rows, delimiter=",", header="obs,resid,cusum,cusumsq,b2,se2", comments="")
PY
Rscript - "$dir" <<'R'
dir <- commandArgs(TRUE)[1]
d <- read.csv(file.path(dir, "rls_peer.csv")); n <- nrow(d)
band <- 0.948 * sqrt(n) * (1 + 2 * (0:(n - 1)) / (n - 1))
png(file.path(dir, "rls_cusum_peer.png"), 461, 346); plot(d$obs, d$cusum, type = "l", ylim = range(c(d$cusum, band, -band)))
lines(d$obs, band, lty = 2); lines(d$obs, -band, lty = 2); abline(h = 0); dev.off()
png(file.path(dir, "rls_cusum_squares_peer.png"), 461, 346); plot(d$obs, d$cusumsq, type = "l"); dev.off()
png(file.path(dir, "rls_residuals_peer.png"), 461, 346); plot(d$obs, d$resid, type = "l"); abline(h = 0); dev.off()
png(file.path(dir, "rls_coefficients_peer.png"), 461, 346)
plot(d$obs, d$b2, type = "l", ylim = range(c(d$b2 - 2 * d$se2, d$b2 + 2 * d$se2), na.rm = TRUE))
lines(d$obs, d$b2 - 2 * d$se2, lty = 2); lines(d$obs, d$b2 + 2 * d$se2, lty = 2); dev.off()
suppressMessages(library(car))
t <- 1:200
x1 <- sin(0.7*t) + 0.1*((17*t) %% 7); x2 <- cos(1.3*t) + 0.01*t; x3 <- ((37*t) %% 11)/10
e <- ((7919*t) %% 1013)/1013 - 0.5 + 0.3*sin(5.1*t^2)
y <- 1 + 0.5*x1 - 0.3*x2 + 0.2*x3 + e
fit <- lm(y ~ x1 + x2 + x3)
png(file.path(dir, "ellipse_peer.png"), 400, 400)
plot(confidenceEllipse(fit, which.coef = c(2, 3), levels = 0.95, draw = FALSE), type = "l"); dev.off()
R
