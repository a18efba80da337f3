' What the specification tests refuse, each error logged while the run
' goes on: tests of an equation without estimates, the serial correlation
' test of an ARCH equation, the nested and RESET tests of a formula,
' variables to remove that the equation does not hold (the dependent
' variable among them), an added series whose missing value leaves fewer
' observations, bad ARCH lag lists, a test regressor the page does not
' hold, the Harvey test of an equation that fits one observation exactly
' (through a dummy), while Glejser's test of it runs, the tests of an
' equation on a panel page, the residual tests of an equation with an MA
' term (not built yet for ARMA terms) and an MA term it does not have.
run(30) specification_tests_errors_body.txt
