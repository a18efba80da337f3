' tolerance: 1e-12
' What VAR estimation refuses inside a program, each error logged while the
' run goes on: no lag numbers (1053), no endogenous series (78), lag
' numbers that are not pairs (28), a cointegrating rank that three series
' cannot have (92), a one-series VEC, more than 30 series (1114), the
' members without an index, with one where none is taken, and the VEC
' coefficients of a VAR; then the failed re-estimation, which leaves the
' log likelihood of the first estimation in place (statsmodels: VAR(x)
' .fit(2).llf = -800.53128754853590 with x the three columns of
' var_macro_data.txt).
%tmp = @temppath
run(20) var_errors_body.txt
