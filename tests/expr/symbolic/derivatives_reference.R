# Expected values of derivatives_test.cpp: R's symbolic derivatives D() of
# each formula with respect to every coefficient, and the second derivative
# D(D(f, "c2"), "c2"), evaluated at observations 2 to 6 of the test data.
# Run: Rscript tests/expr/symbolic/derivatives_reference.R
x <- c(1.2, 0.7, 2.5, 1.9, 3.1, 0.4)
z <- c(0.3, 1.1, 0.8, 2.2, 0.5, 1.7)
x_1 <- c(NA, x[1:5])
c1 <- 0.5; c2 <- 1.3; c3 <- -0.4; c4 <- 0.8
rows <- list(
  c("C(1) + C(2)*X", "c1 + c2*x"),
  c("C(1) + C(2)*X + C(3)*X^2 + C(4)*X^3", "c1 + c2*x + c3*x^2 + c4*x^3"),
  c("C(2)*X^C(3)", "c2*x^c3"),
  c("EXP(C(1) + C(2)*X)", "exp(c1 + c2*x)"),
  c("LOG(C(1) + C(2)*X)", "log(c1 + c2*x)"),
  c("C(1)*EXP(-C(2)*Z)", "c1*exp(-c2*z)"),
  c("@CNORM(C(1) + C(2)*X)", "pnorm(c1 + c2*x)"),
  c("SQR(C(1) + C(2)*X^2)", "sqrt(c1 + c2*x^2)"),
  c("C(1) + C(2)*X(-1)", "c1 + c2*x_1"),
  c("C(2)*X(-1)^C(3) + C(4)*Z", "c2*x_1^c3 + c4*z"),
  c("C(2)*C(2)*X", "c2*c2*x"),
  c("C(2)*X + C(2)^2*Z", "c2*x + c2^2*z"),
  c("EXP(LOG(C(2)*X + C(1)))", "exp(log(c2*x + c1))"),
  c("LOG(1 + EXP(C(1) + C(2)*X))", "log(1 + exp(c1 + c2*x))"),
  c("1/(1 + EXP(-(C(1) + C(2)*X)))", "1/(1 + exp(-(c1 + c2*x)))"),
  c("C(1)/(C(2) + X)", "c1/(c2 + x)"),
  c("(C(1) + C(2)*X)/(C(3) + Z)", "(c1 + c2*x)/(c3 + z)"),
  c("C(2)^X", "c2^x"),
  c("C(1)*X^C(2)*Z^(1 - C(2))", "c1*x^c2*z^(1 - c2)"),
  c("SIN(C(2)*X) + COS(C(1)*Z)", "sin(c2*x) + cos(c1*z)"),
  c("@ATAN(C(2)*X - C(1))", "atan(c2*x - c1)"),
  c("@DNORM(C(2)*X)*C(1)", "dnorm(c2*x)*c1"),
  c("(C(1) + C(2)*X)^2", "(c1 + c2*x)^2"),
  c("(C(2)*X - Z)^3/3", "(c2*x - z)^3/3"),
  c("EXP(C(2)*LOG(X)) + C(1)*LOG(Z)", "exp(c2*log(x)) + c1*log(z)"),
  c("SQR(EXP(C(2)*X) + C(1)^2)", "sqrt(exp(c2*x) + c1^2)"),
  c("C(1)*(1 - EXP(-C(2)*X(-1)))", "c1*(1 - exp(-c2*x_1))"),
  c("C(2)*-X + C(3)*(-Z) - -C(4)", "c2*-x + c3*(-z) - -c4"),
  c("C(1) + C(2)*(X - X(-1)) + C(3)*X(-1)*Z", "c1 + c2*(x - x_1) + c3*x_1*z"),
  c("LOG(C(2))*X + EXP(C(3)*C(2))", "log(c2)*x + exp(c3*c2)"),
  c("@TAN(C(2)*X/4) - X/C(2)^2", "tan(c2*x/4) - x/c2^2"),
  c("(C(1)*X + C(2)*Z)/(C(3)*X + C(2)*C(4))", "(c1*x + c2*z)/(c3*x + c2*c4)")
)
at <- 2:6
values <- function(e) {
  v <- eval(e)
  if (length(v) == 1) v <- rep(v, 6)
  v[at]
}
num <- function(v) paste(sprintf("%.17g", v), collapse = ", ")
for (r in rows) {
  f <- parse(text = r[2])[[1]]
  cat(sprintf("    {\"%s\",\n     // %s: D(quote(%s), \"c1\") ... \"c4\"; D(D(quote(%s), \"c2\"), \"c2\")\n", r[1], r[2], r[2], r[2]))
  cat("     {")
  for (k in 1:4) {
    d <- D(f, paste0("c", k))
    cat(sprintf("{%s}%s", num(values(d)), if (k < 4) ",\n      " else ""))
  }
  cat("},\n")
  cat(sprintf("     {%s}},\n", num(values(D(D(f, "c2"), "c2")))))
}
