' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' VAREST as typed: an untitled VAR(2) of the growth rates of
' var_macro_data.txt with the constant, then, with METHOD=EC, an untitled
' VEC of the Danish money demand data (denmark_data.txt) of rank 1 in
' trend case C, each output shown as the estimation leaves it; the errors
' that a program gets are logged while the run goes on: no lag numbers
' (1053) and a one-series VEC. Expected values:
'   the VAR: gretl 2022c `var 2 y1 y2 y3` (coefficients, standard errors,
'     R-squared, S.E., SSR, F, means and S.D.s; log-likelihood -800.53129,
'     determinant 0.60150627, AIC 8.2153, BIC 8.5616), as var_views.prg;
'   the VEC: statsmodels 0.13.5 VECM(x, k_ar_diff=1, coint_rank=1,
'     deterministic="co").fit() beta (1, -0.9756548952928912,
'     5.408587667935798, -4.162443413469155), stderr_beta, alpha
'     (-0.2814694776296369, ...) and stderr_alpha; llf 644.7542106845609
'     (gretl 2022c `vecm 2 1 LRM LRY IBO IDE` $lnl agrees), as vec.prg.
wfcreate(wf=v) u 202
read var_macro_data.txt y1 y2 y3
varest 1 2 y1 y2 y3
wfcreate(wf=dk) u 55
read denmark_data.txt lrm lry ibo ide
varest(method=ec, c, 1) 1 1 lrm lry ibo ide
run(5) varest_body.txt
