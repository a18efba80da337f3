' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-5
' The panel cointegration tests of Grunfeld's log investment and log firm
' value as a group on the panel page. Pedroni and Kao with one lag and
' bandwidth 2: the statistics' formulas written in R
' (tests/estimation/panel/panel_coint_formulas.R: per firm
' e <- resid(lm(y ~ x)); the PP step lm(diff(e) ~ 0 + e[-20]) and its
' Bartlett long-run variance with weights 1 - j/3 over T; L from
' resid(lm(diff(y) ~ 0 + diff(x))) over T - 1; the ADF step with one
' lagged difference; Kao's within regression, the pooled
' lm(D(e) ~ 0 + e(-1) + D(e(-1))) with its summary statistics over the
' stacked rows, and the averaged second moments of the differences). The
' Johansen statistics of each firm from urca:
' ca.jo(cbind(y, x), type = "trace" / "eigen", ecdet = "none", K = 2).
wfcreate(wf=grunfeld) u 200
read ../panel/grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
series linv = log(inv)
series lvalue = log(value)
group g linv lvalue
' The tests' work series are private: a user's RESID, PCTMP and PURTMP
' keep their values.
series resid = 3
series pctmp = 4
series purtmp = 5
show g.coint(pedroni, lag=1, band=2)
show g.coint(kao, lag=1, band=2, save=k1)
show g.coint(fisher, lag=1)
!r = @rows(k1)
!c = @columns(k1)
shell echo {!r} {!c}
do linv.uroot(llc)
!s = @sum(resid) + @sum(pctmp) + @sum(purtmp)
shell echo {!s}
