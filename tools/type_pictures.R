# R's versions of the graph type pictures, beside ours: run after the
# TypePictures test as
#   Rscript tools/type_pictures.R build/pictures/types
# It reads data.csv there and writes r_<name>.png for a reviewer to set
# beside <name>.png (the same data, the same seeded draws).
args <- commandArgs(trailingOnly = TRUE)
dir <- if (length(args) > 0) args[1] else "build/pictures/types"
d <- read.csv(file.path(dir, "data.csv"))
shot <- function(name, draw) {
  png(file.path(dir, paste0("r_", name, ".png")), width = 576, height = 432, type = "cairo")
  draw()
  dev.off()
}
shot("bar", function() barplot(t(as.matrix(d[1:12, c("a", "b")])), beside = TRUE))
shot("bar_rotated", function() barplot(t(as.matrix(d[12:1, c("b", "a")])), beside = TRUE, horiz = TRUE))
shot("bar_stacked", function() barplot(t(as.matrix(d[1:12, c("a", "b")]))))
shot("area", function() { plot(d$a, type = "n", ylim = c(0, max(d$a))); polygon(c(1, 1:24, 24), c(0, d$a, 0), col = "grey") })
shot("band", function() { plot(d$a, type = "n", ylim = range(d$a, d$b)); polygon(c(1:24, 24:1), c(d$b, rev(d$a)), col = "grey") })
shot("hilo", function() { plot(d$a, type = "n", ylim = range(d$a, d$b, d$c)); segments(1:24, d$a, 1:24, d$b); segments(1:24, d$c, 1:24 + 0.2, d$c) })
shot("errbar", function() { plot(d$a, type = "n", ylim = range(d$a, d$b)); arrows(1:24, d$a, 1:24, d$b, angle = 90, code = 3, length = 0.03) })
shot("scat", function() plot(d$a, d$b))
shot("xyline", function() plot(d$a, d$b, type = "l"))
shot("xypair", function() { plot(d$a, d$b, type = "l", xlim = range(d$a, d$b), ylim = range(d$b, d$c)); lines(d$b, d$c, col = 2) })
shot("xybar", function() { plot(NULL, xlim = c(0, 12), ylim = c(0, 5)); rect(c(0, 1, 2, 4, 7), 0, c(1, 2, 4, 7, 12), c(3, 5, 4, 2, 1), col = "grey") })
shot("pie", function() { par(mfrow = c(3, 3)); for (i in 1:7) pie(c(d$c[i], d$b[i])) })
shot("boxplot", function() boxplot(d$a, d$b, d$c, names = c("a", "b", "c"), range = 1.5))
shot("boxplot_rotated", function() boxplot(rev(list(a = d$a, b = d$b, c = d$c)), range = 1.5, horizontal = TRUE))
shot("scat_fits", function() {
  plot(d$a, d$b)
  abline(lm(b ~ a, d))
  car::dataEllipse(d$a, d$b, levels = 0.95, add = TRUE, plot.points = FALSE, center.pch = FALSE)
})
