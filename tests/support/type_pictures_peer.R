# R's versions of the graph-type pictures, for a reviewer to set beside
# ostrel's: reads data.csv in the picture folder that graph_tests writes
# (build/pictures/types) and writes <type>_r.png at 96 dpi on the cairo
# device, the data exactly as ostrel's pictures take it.
#   Rscript tests/support/type_pictures_peer.R build/pictures/types
dir <- commandArgs(TRUE)[1]
d <- read.csv(file.path(dir, "data.csv"))
out <- function(name) png(file.path(dir, paste0(name, "_r.png")), width = 461, height = 346, res = 96, type = "cairo")
out("bar"); barplot(t(as.matrix(d[1:12, c("a", "b")])), beside = TRUE); dev.off()
out("bar_stacked"); barplot(t(as.matrix(d[1:12, c("a", "b")]))); dev.off()
out("area"); plot(d$a, type = "n", ylim = c(0, max(d$a))); polygon(c(1, 1:24, 24), c(0, d$a, 0), col = "grey"); dev.off()
out("band"); plot(d$a, type = "n", ylim = range(d$a, d$b))
polygon(c(1:24, 24:1), c(d$a, rev(d$b)), col = "grey"); dev.off()
out("hilo"); plot(d$a, type = "n", ylim = range(d$a, d$b, d$c)); segments(1:24, d$a, 1:24, d$b)
segments(1:24, d$c, 1:24 + 0.2, d$c); dev.off()
out("errbar"); plot(d$a, type = "n", ylim = range(d$a, d$b))
arrows(1:24, d$a, 1:24, d$b, angle = 90, code = 3, length = 0.03); dev.off()
out("scat"); plot(d$a, d$b); dev.off()
out("xyline"); plot(d$a, d$b, type = "l"); dev.off()
out("xypair"); plot(range(d$a, d$b), range(d$b, d$c), type = "n"); lines(d$a, d$b); lines(d$b, d$c, col = "blue"); dev.off()
out("xybar"); plot(c(0, 12), c(0, 5), type = "n")
rect(c(0, 1, 2, 4, 7), 0, c(1, 2, 4, 7, 12), c(3, 5, 4, 2, 1), col = "grey"); dev.off()
out("pie"); par(mfrow = c(2, 4)); for (i in 1:7) pie(c(d$c[i], d$b[i]), labels = NA, init.angle = 180, clockwise = TRUE); dev.off()
out("boxplot"); boxplot(d[, c("a", "b", "c")], range = 1.5); dev.off()
