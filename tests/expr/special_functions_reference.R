# Reference values of the special @-functions, printed as C++ rows.
# Run: Rscript tests/expr/special_functions_reference.R
x <- c(1.5, -2, 0, 4, NA, 0.25, 3, 10, 2, -1, 5, 7)
y <- c(2, 2, -1, 3, 5, 0.5, 3, -4, 1, NA, 2, 6)
v <- x[!is.na(x)]
n <- length(v)
m2 <- sum((v - mean(v))^2)
row <- function(text, value) cat(sprintf('    {"%s", %.17g},\n', gsub('"', '\\\\"', text), value))
row("@OBS(X)", n)
row("@SUM(X)", sum(v))
row("@MEAN(X)", mean(v))
row("@MIN(X)", min(v))
row("@MAX(X)", max(v))
row("@MEDIAN(X)", median(v))
row("@VAR(X)", m2 / n)
row("@VARP(X)", m2 / n)
row("@VARS(X)", var(v))
row("@STDEV(X)", sd(v))
row("@STDEVP(X)", sqrt(m2 / n))
row("@SUMSQ(X)", sum(v^2))
row("@SKEW(X)", mean((v - mean(v))^3) / (m2 / n)^1.5)
row("@KURT(X)", mean((v - mean(v))^4) / (m2 / n)^2)
row("@NAS(X)", sum(is.na(x)))
row("@PROD(X + 3)", prod(v + 3))
row("@GMEAN(X + 3)", exp(mean(log(v + 3))))
row("@MEAN(LOG(X + 3))", mean(log(v + 3)))
ok <- !is.na(x) & !is.na(y)
row("@COV(X, Y)", cov(x[ok], y[ok]) * (sum(ok) - 1) / sum(ok))
row("@COVP(X, Y)", cov(x[ok], y[ok]) * (sum(ok) - 1) / sum(ok))
row("@COVS(X, Y)", cov(x[ok], y[ok]))
row("@COR(X, Y)", cor(x[ok], y[ok]))
row("@CROSS(X, Y)", sum(x[ok] * y[ok]))
row("@INNER(X, Y)", sum(x[ok] * y[ok]))
# Quantile methods: R (rankit) type 5, O (ordinary) 4, V (van der Waerden)
# 6, B (Blom) 9, T (Tukey) 8, G (Gumbel) 7.
for (m in list(c("R", 5), c("O", 4), c("V", 6), c("B", 9), c("T", 8), c("G", 7))) {
  for (p in c(0.3, 0.5, 0.85)) {
    row(sprintf('@QUANTILE(X, %s, "%s")', p, m[1]), quantile(v, p, type = as.integer(m[2]), names = FALSE))
  }
}
row("@QUANTILE(X, 0.3, 4)", quantile(v, 0.3, type = 9, names = FALSE))  # method 4 - 1 = 3, Blom
row('@QUANTILE(X, 0.3)', quantile(v, 0.3, type = 5, names = FALSE))
cat("// ranks\n")
r <- c(3, 1, 4, 1, 5, 9, 2, 6, 5, 3, NA, 5)
for (t in list(c("A", "average"), c("F", "min"), c("L", "max"), c("I", "first"))) {
  a <- rank(r, ties.method = t[2], na.last = "keep")
  d <- rank(-r, ties.method = t[2], na.last = "keep")
  cat(sprintf('    {"@RANKS(R, \\"A\\", \\"%s\\")", {%s}},\n', t[1], paste(ifelse(is.na(a), "NA", format(a)), collapse = ", ")))
  cat(sprintf('    {"@RANKS(R, \\"D\\", \\"%s\\")", {%s}},\n', t[1], paste(ifelse(is.na(d), "NA", format(d)), collapse = ", ")))
}
