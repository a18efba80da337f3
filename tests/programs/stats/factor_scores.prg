' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' mask: [ -]\d\.\d\dE-1\d
' tolerance: 2e-6
' Factor scores, views and names as a user types them. Six series over
' t = 0..59 (below) with two factors by maximum likelihood; each error is
' logged and the run goes on. Expected numbers from R 4.2:
'   X <- cbind(x1, ..., x6); fa <- factanal(X, factors=2, rotation="none",
'        scores="regression", control=list(opt=list(factr=1, pgtol=0)))
'   fa$scores[c(1,30),1], fa$scores[c(1,60),2] with moments of the data and
'   n - 1 (moments=obs, df): 1.2624370733 0.0539085129 -0.9077333609
'   -1.1717355708; scores="Bartlett": 1.33955576399 0.05720163064
'   -1.10070823370 -1.4208346262; with the estimation's moments (divisor n)
'   fa$scores * sqrt(60/59): rows 1-3 1.27309074 -0.91539369, 0.91114193
'   -0.20006171, 0.96662090 -0.75905538;
'   W <- solve(cor(X)) %*% fa$loadings: W[1,1] 0.22271195020, W[4,2]
'   -0.4946149035 (COEFOUT keeps W' of m rows and p columns);
'   diag(t(L) %*% solve(cor(X)) %*% L) 0.9424296526 0.8246811763 (the
'   R-squared of the indeterminacy indices); SMC 1 - 1/diag(solve(cor(X)))
'   0.6642641959 0.5534905102 0.7585423438 0.6774389108 0.7246466356
'   0.5982355828; Kaiser's MSA with Q the partial correlations
'   -Ri/sqrt(diag(Ri) %o% diag(Ri)): sum(R0^2)/(sum(R0^2)+sum(Q^2)) =
'   0.8189226311, per variable 0.7602644619 0.8207801888 0.8467869295
'   0.7760264067 0.8717291383 0.8157394724. In the score summary the
'   validity equals the multiple R and the univocality and the scores'
'   correlation off the diagonal are zero for these unrotated regression
'   scores; their rounding residues are masked. With X12 = X1 + X2 the
'   matrix of X1 X2 X3 X12 is singular: MASS::ginv(R) gives the SMC
'   1 - 1/diag(ginv(R)) 0.5277224963 0.4970406641 0.5112452661
'   -2.5646340396 and the MSA 0.7004558552 (per variable 0.6537151100
'   0.7333510478 0.6734088271 0.7373159274), each with the note.
run(20) factor_scores_body.txt
