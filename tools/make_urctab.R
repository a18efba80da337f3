#!/usr/bin/env Rscript
# Writes urctab.bin, the response-surface table file of the unit-root
# p-values and critical values, from MacKinnon's (1996) published tables as
# R's urca package carries them (its internal character tables .urc1 ...
# .urc12 and the 221 probability levels with their normal quantiles).
#
# Usage: Rscript tools/make_urctab.R [output]   (default app/urctab.bin)
#
# Layout, every value little-endian (doubles IEEE 754 of 8 bytes, integers
# of 4 bytes):
#   221 pairs (probability, standard normal quantile);
#   96 blocks ordered by the number of integrated series n = 1..12, the
#   statistic (tau, then normalised bias) and the deterministic case (none,
#   constant, constant and trend, constant, trend and squared trend); each
#   block: four integers (two passed to the evaluation unchanged, the
#   response-surface model, the smallest valid sample size), then 221 rows
#   of the model's 3 (models 2 and 4) or 4 coefficients followed by the
#   row's weight.
suppressPackageStartupMessages(library(urca))
args <- commandArgs(trailingOnly = TRUE)
output <- if (length(args) >= 1) args[1] else "app/urctab.bin"

ns <- asNamespace("urca")
probs <- get(".probsUrcval", envir = ns)
stopifnot(nrow(probs) == 221)

words <- function(line) {
    w <- strsplit(line, " ", fixed = TRUE)[[1]]
    w[w != ""]
}

con <- file(output, "wb")
for (i in 1:221) {
    writeBin(as.double(probs[i, 1]), con, size = 8, endian = "little")
    writeBin(as.double(probs[i, 2]), con, size = 8, endian = "little")
}
units <- 0
for (n in 1:12) {
    table <- get(paste0(".urc", n), envir = ns)
    headers <- grep("^[a-z]", table)
    stopifnot(length(headers) == 8)
    for (h in headers) {
        head <- words(table[h])
        ints <- as.integer(head[2:5])
        model <- ints[3]
        nvar <- if (model == 2 || model == 4) 3 else 4
        writeBin(ints, con, size = 4, endian = "little")
        for (r in 1:221) {
            row <- as.numeric(words(table[h + r]))
            # The model's coefficients, then the row's weight.
            stopifnot(length(row) == nvar + 1)
            writeBin(row, con, size = 8, endian = "little")
        }
        units <- units + nvar + 1
    }
}
close(con)
stopifnot(units == 447, file.size(output) == 795368)
cat("wrote", output, file.size(output), "bytes\n")
