#!/bin/sh
# One run of the TRAMO/SEATS benchmark beside R writing the same input file
# (write.table of the 600 values after its two header lines) and reading
# the same eight output files it leaves (read.table past their six header
# lines), 1,000 times each. Prints milliseconds for the 1,000 runs: ours,
# then R's.
#   bench/tramo_seats_peers.sh <build dir>
set -e
build=${1:?build directory}
OPENBLAS_NUM_THREADS=1 "$build/bench/stats_bench" --benchmark_filter='^TramoSeatsThousandRuns(/|$)'
work="${TMPDIR:-/tmp}/ostrel-seasonal-$(id -u)"
Rscript - "$work" <<'RSCRIPT'
work <- commandArgs(TRUE)[1]
x <- (100 + 0.5 * (0:599)) * (1 + 0.1 * ((0:599) %% 12 == 6))
outputs <- file.path(work, c("SEATS/GRAPH/FORECAST/FUNORIG.T5", "SEATS/GRAPH/SERIES/SERIE.T",
                             "TRAMO/GRAPH/SERIES/XINT.T", "SEATS/GRAPH/SERIES/SAFIN.T",
                             "SEATS/GRAPH/SERIES/TRFIN.T", "SEATS/GRAPH/SERIES/IRFIN.T",
                             "SEATS/GRAPH/SERIES/SFIN.T", "SEATS/GRAPH/SERIES/CFIN.T"))
input <- file.path(tempdir(), "serie")
t <- system.time(for (r in 1:1000) {
  writeLines(c("oxtramo", "600 1950 1 12"), input)
  write.table(x, input, append = TRUE, row.names = FALSE, col.names = FALSE)
  for (f in outputs) v <- read.table(f, skip = 6)
})[["elapsed"]]
cat(sprintf("R write.table and read.table of 1000 runs: %.1f ms\n", 1000 * t))
RSCRIPT
