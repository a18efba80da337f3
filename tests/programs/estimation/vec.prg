' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' A VEC of the Danish money demand data (LRM LRY IBO IDE, gretl's
' denmark.gdt written out as denmark_data.txt) as a user types it: the
' unrestricted model of rank 1 in trend case C, the same model under the
' homogeneity restriction B(1,1) + B(1,2) = 0, the relation as a group of
' series and the coefficients as members. Expected values:
'   beta, its errors, alpha and its errors of the unrestricted model:
'   statsmodels 0.13.5 VECM(x, k_ar_diff=1, coint_rank=1,
'   deterministic="co").fit() beta (1, -0.9756548952928912,
'   5.408587667935798, -4.162443413469155), stderr_beta, alpha
'   (-0.2814694776296369, ...), stderr_alpha; its log likelihood llf
'   644.7542106845609 (gretl 2022c `vecm 2 1 LRM LRY IBO IDE` $lnl agrees);
'   the error correction regressions: gretl `vecm 2 1 ...` equation tables
'   (d_LRM: EC1 -0.281469 (0.0752815), d_LRM_1 -0.236567 (0.142931), S.E.
'   of regression 0.027538; its constant differs, its relation not being
'   centred); the relation series has mean 0 over the 53 rows;
'   the restricted model: urca 1.3-3 blrtest(ca.jo(x, K=2,
'   spec="transitory", ecdet="none"), H=cbind(c(1,-1,0,0), c(0,0,1,0),
'   c(0,0,0,1)), r=1) @teststat 0.021239289784346967, p 0.884128966,
'   V normalised (1, -1, 5.3378594003284245, -4.1099842582516928).
wfcreate(wf=dk) u 55
read denmark_data.txt lrm lry ibo ide
var v.ec(c, 1) 1 1 lrm lry ibo ide
vector(4) check
check(1) = v.a(1,1)
check(2) = v.b(1,2)
check(3) = v.@logl
check(4) = @rows(v.@cointvec)
show check
v.append(coint) b(1,1) = 1, b(1,1) + b(1,2) = 0
v.ec(restrict, cvg=1e-12, maxiter=1000) 1 1 lrm lry ibo ide
freeze(tv) v.results
show tv
v.makecoint ce
vector(2) relation
relation(1) = @obs(cointeq01)
relation(2) = @abs(@mean(cointeq01)) < 1e-12
show relation
