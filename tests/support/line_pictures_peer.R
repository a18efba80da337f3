# R's plot() of the data of the line-graph pictures, for a reviewer to set
# beside ostrel's: reads <name>.csv in the picture folder that graph_tests
# writes (build/pictures/line) and writes <name>_r.png at 96 dpi on the
# cairo device, 4.8 x 3.6 inches like ostrel's pictures.
#   Rscript tests/support/line_pictures_peer.R build/pictures/line
dir <- commandArgs(TRUE)[1]
pictures <- list(
  airpassengers = list(start = c(1949, 1), frequency = 12, log = ""),
  quarterly_na = list(start = c(1960, 1), frequency = 4, log = ""),
  log_axis = list(start = 1900, frequency = 1, log = "y"))
for (name in names(pictures)) {
  p <- pictures[[name]]
  values <- read.csv(file.path(dir, paste0(name, ".csv")))$value
  y <- ts(values, start = p$start, frequency = p$frequency)
  png(file.path(dir, paste0(name, "_r.png")), width = 4.8 * 96, height = 3.6 * 96, res = 96, type = "cairo")
  plot(y, type = "l", log = p$log, xlab = "", ylab = "")
  dev.off()
}
# The dual-scale picture: the second column on its own axis at the right.
values <- read.csv(file.path(dir, "dual_scales.csv"))
png(file.path(dir, "dual_scales_r.png"), width = 4.8 * 96, height = 3.6 * 96, res = 96, type = "cairo")
par(mar = c(3, 4, 1, 4))
plot(ts(values$value, start = c(1980, 1), frequency = 4), type = "l", xlab = "", ylab = "")
par(new = TRUE)
plot(ts(values$right, start = c(1980, 1), frequency = 4), type = "l", lty = 2, axes = FALSE, xlab = "", ylab = "")
axis(4)
dev.off()
