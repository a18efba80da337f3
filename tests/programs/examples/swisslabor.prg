' program: ../../../examples/swisslabor.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on the Swiss labour data. Checked against R AER 1.2:
' glm(participation ~ income + age + I(age^2) + education + youngkids +
' oldkids + foreign, binomial("probit"), SwissLabor): coefficients 3.749091,
' -0.666941, 2.075298, -0.294344, 0.019196, -0.714486, -0.146984, 0.714374,
' log likelihood -508.5775 (its standard errors use the expected information,
' ours the observed, as statsmodels' Probit does).
