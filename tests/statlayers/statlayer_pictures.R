# R's versions of the pictures of statlayer_pictures_test.cpp, for a
# reviewer to set beside ours: run from the build folder after the tests,
#   Rscript ../tests/statlayers/statlayer_pictures.R
# It reads pictures/statlayers/sample.csv and writes <name>_R.png there.
suppressMessages(library(KernSmooth))
dir <- file.path("pictures", "statlayers")
s <- read.csv(file.path(dir, "sample.csv"))
x <- s$x; y <- s$y; n <- length(x)
h <- 0.9 * min(sqrt(mean((x - mean(x))^2)), diff(quantile(x, c(.25, .75), type = 4)) / 1.34) * n^-0.2 * 2.214
png(file.path(dir, "histogram_kernel_normal_R.png"), 576, 432)
hist(x, freq = FALSE, main = "", col = "grey85")
lines(bkde(x, "epanech", bandwidth = h, gridsize = 100L), col = "red")
curve(dnorm(x, mean(s$x), sd(s$x)), add = TRUE, col = "blue")
dev.off()
png(file.path(dir, "empirical_cdf_R.png"), 576, 432)
plot(ecdf(x), main = "")
dev.off()
png(file.path(dir, "normal_qq_R.png"), 576, 432)
qq <- qqnorm(x, main = ""); abline(lm(qq$y ~ qq$x))
dev.off()
png(file.path(dir, "scatter_fits_R.png"), 576, 432)
plot(x, y)
lines(lowess(x, y, f = 0.3, iter = 0, delta = diff(range(x)) / 99), col = "red")
lines(locpoly(x, y, degree = 1, bandwidth = 0.15 * diff(range(x)), gridsize = 100L), col = "green")
abline(lm(y ~ x), col = "blue")
dev.off()
