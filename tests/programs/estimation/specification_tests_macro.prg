' tolerance: 1e-5
' The residual tests on the model whose gretl results statsmodels keeps in
' regression/tests/test_glsar_gretl.py: 400 dlog(realinv) on a constant,
' 400 dlog(realgdp) and realint(-1) of statsmodels' macrodata,
' 1959Q2-2009Q3 (T = 202). gretl's values there: Breusch-Godfrey LMF
' 1.17928 (p 0.321197) with LM 4.771043, ARCH(4) 3.43473 (p 0.487871),
' White 33.503723, Koenker's Breusch-Pagan 0.709924 (p 0.701200), RESET
' with squares and cubes F 5.219019 (p 0.00619). Its Breusch-Pagan
' 1.302014 divides by the squared mean square SSR/T where the scaled
' explained SS divides by that of SSR/(T-3): 1.302014 (199/202)^2 =
' 1.263627. statsmodels 0.13 on the same fit: acorr_breusch_godfrey(res,
' nlags=4) 4.7710427 and F 1.1792808; het_arch(res.resid, nlags=4)
' 3.4347340 with F 0.8517754; het_white 33.5037229 with F 7.7945101;
' het_breuschpagan 0.7099244 with F 0.3509238; with e, s2 = sum(e^2)/199
' and a the OLS of e^2 on the White terms, a.ess/(2 s2^2) 59.6348404;
' 2 (llf - res.llf) of y on X, fitted^2 and fitted^3: 10.4290492.
%tmp = @temppath
include specification_tests_macro_data.txt
shell mkdir {%tmp}/spectests-macro
freeze(ta) eqm.auto(4)
ta.save(t=txt) {%tmp}/spectests-macro/a
shell tr -d "\r" < {%tmp}/spectests-macro/a.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tb) eqm.archtest(4)
tb.save(t=txt) {%tmp}/spectests-macro/b
shell tr -d "\r" < {%tmp}/spectests-macro/b.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tc) eqm.white(c)
tc.save(t=txt) {%tmp}/spectests-macro/c
shell tr -d "\r" < {%tmp}/spectests-macro/c.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(td) eqm.hettest
td.save(t=txt) {%tmp}/spectests-macro/d
shell tr -d "\r" < {%tmp}/spectests-macro/d.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(te) eqm.reset(2)
te.save(t=txt) {%tmp}/spectests-macro/e
shell tr -d "\r" < {%tmp}/spectests-macro/e.txt | awk "/^Test Equation:/ {exit} {print}"
