' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The views of a VAR(2) of the growth rates of real GDP, consumption and
' investment (statsmodels' macrodata, var_macro_data.txt): the estimation
' output, lag order selection up to 8 lags, the AR roots and the Granger
' causality tests. Expected values, all agreeing with the tables to the
' digits shown:
'   gretl 2022c: var 2 y1 y2 y3 (coefficients, standard errors, R-squared,
'     S.E., SSR, F, means and S.D.s; log-likelihood -800.53129,
'     determinant 0.60150627, AIC 8.2153, BIC 8.5616) and
'     var 8 y1 y2 y3 --lagselect (loglik and AIC, SC, HQ of lags 1..8);
'   statsmodels 0.13: VAR(x).select_order(8) (FPE), 1/abs(VAR(x).fit(2)
'     .roots) (moduli) and fit(2).test_causality(c, [v], kind='wald');
'   numpy: the modified LR (T - m_q - k)(ln|S_q| - ln|S_q+1|) on the common
'     rows 9..202 and the lag-0 log likelihood -T/2 (ln|S_0| + 3(1 + ln 2pi)).
%tmp = @temppath
wfcreate(wf=v) u 202
read var_macro_data.txt y1 y2 y3
output(t) {%tmp}/var-views
var v.ls 1 2 y1 y2 y3 @ c
output off
shell cat {%tmp}/var-views.txt
output(t) {%tmp}/var-views
pon
v.laglen(8)
v.arroots
v.testexog
poff
output off
shell cat {%tmp}/var-views.txt
