' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' UROOT of a pool series and of a group over the same ten series, the
' log firm values of Grunfeld's panel held wide (one series per firm):
' Hadri with bandwidth 0 gives plm's purtest(log(p$value), test = "hadri",
' exo = "intercept", dfcor = TRUE, Hcons = FALSE / TRUE), 17.67609 and
' 9.535133, as on the panel page. COINT(KAO) of the pool over log
' investment and log value gives the panel page's Kao statistics (its
' formulas written in R, tests/estimation/panel/panel_coint_formulas.R):
' ADF -1.782369 with p = pnorm(ADF) = 0.0373, sv2 0.055483, s0v2 0.043853.
wfcreate a 1935 1954
read grunfeld_wide.txt v1 v2 v3 v4 v5 v6 v7 v8 v9 v10 i1 i2 i3 i4 i5 i6 i7 i8 i9 i10
pool g 1 2 3 4 5 6 7 8 9 10
g.genr lv? = log(v?)
show g.uroot(hadri, band=0) lv?
group gr lv1 lv2 lv3 lv4 lv5 lv6 lv7 lv8 lv9 lv10
show gr.uroot(hadri, band=0)
g.genr li? = log(i?)
show g.coint(kao, lag=1, band=2) li? lv?
