' What panel estimation refuses on a panel page, each error logged while
' the run goes on: ARCH, MA terms, @DYN in a regression, @PER and @CROSS
' terms, RESID among the regressors, TSLS without instruments, the effects
' tests of an equation without the effects they test, residuals and
' forecasts once the page lost its panel structure, ARMA terms among
' instruments (of a list and of a formula), the forecast, model and
' gradients of a first-difference GMM equation, AR terms with period fixed
' effects, random effects of a formula, a formula without an intercept
' under fixed effects, a coefficient vector other than C beside AR terms,
' a formula with an AR term and fewer instruments than coefficients, a SAR
' term in a formula's bracket; AR terms of a first-difference GMM equation
' are not allowed.
%tmp = @temppath
run(30) panel_errors_body.txt
