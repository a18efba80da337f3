' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The joint residual tests of a VAR(4) with a constant in the levels of
' statsmodels' macrodata realcons, realgdp and realinv
' (var_macro_levels.txt), the VAR of the JMulTi file
' statsmodels/tsa/vector_ar/tests/JMulTi_results/macrodata_jmulti_c_diag.txt.
' Expected values (bench/multivariate_diagnostics_peer.py reference):
'   statsmodels 0.13.5 VAR(x).fit(4, trend='c').test_whiteness(h,
'     adjusted=False|True): h = 5 Q 21.178292488 (p 0.0118818750) and
'     adjusted 21.610513224 (p 0.0101988211), df 9; h = 16 Q 110.10075919
'     (p 0.425700883) and 115.60530534 (p 0.290842401), df 108 (JMulTi
'     110.1008, 115.6053, 0.4257, 0.2908);
'   test_normality() 41.794604966 (JMulTi's Lutkepohl test 41.7946,
'     skewness 3.0251, kurtosis 38.7696), the Cholesky components' skewness
'     -0.267760316, 0.0144057099, -0.138940417 and kurtosis 4.43575574,
'     3.87775692, 4.35789300; the Q statistics of every lag and the
'     probabilities and Jarque-Bera rows by numpy and scipy.stats.chi2.sf
'     with the lag-0 covariance divisor T;
'   the Doornik-Hansen rows by the peer script's numpy transform of the
'     components R^-1/2 D^-1/2 u (skewness 11.308471, kurtosis 50.856909,
'     joint 62.165380). JMulTi's "Doornik & Hansen" lines in the same file
'     (joint 84.2158 = skewness 10.2312 + kurtosis 73.9847) are another
'     statistic: n m3^2/6 and n (m4-3)^2/24 of the components C0^-1/2 u,
'     untransformed, which the script prints as 10.231158620656354 and
'     73.98466554424714.
%tmp = @temppath
wfcreate(wf=lv) u 203
read var_macro_levels.txt cons gdp inv
output(t) {%tmp}/var-residual-tests
var v.ls 1 4 cons gdp inv @ c
output off
freeze(q5) v.qstats(5)
show q5
freeze(q16) v.qstats(16, name=qs)
show q16
freeze(jb) v.jbera(factor=chol)
show jb
freeze(dh) v.jbera(factor=cor)
show dh
