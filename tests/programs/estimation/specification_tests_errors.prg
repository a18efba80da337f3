' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' What the specification tests refuse, each error logged while the run
' goes on: tests of an equation without estimates, the serial correlation
' test of an ARCH equation, the nested and RESET tests of a formula,
' variables to remove that the equation does not hold (the dependent
' variable among them), an added series whose missing value leaves fewer
' observations, bad ARCH lag lists, a test regressor the page does not
' hold, the Harvey test of an equation that fits one observation exactly
' (through a dummy), while Glejser's test of it runs, the tests of an
' equation on a panel page, and an MA term to remove that an equation
' does not have.
' Glejser's test of EQZ, shown as typed, from R 4.2:
'   t <- 0:11; dm <- as.numeric(t == 0); x <- ((t*7) %% 5)*(1 - dm)
'   y <- (t*3) %% 7 + 2*dm; e <- resid(lm(y ~ 0 + dm + x))
'   s <- summary(lm(abs(e) ~ dm)); s$fstatistic; 12*s$r.squared; coef(s)
'   (F 1.293986, Obs*R-squared 1.374876, C 1.653409 (0.4195899),
'   DM -1.653409 (1.4535019)).
%tmp = @temppath
run(30) specification_tests_errors_body.txt
