' tolerance: 1e-9
' Single-equation GMM through a system on simulated data (gmm_data.txt:
' y x z1 z2, 200 rows, made in R with set.seed(87)), coefficients and T*J
' against R's gmm 1.7-1 with d = the four columns:
'   White weighting: gmm(y ~ x, ~ z1 + z2, data = d, type = "twoStep",
'     vcov = "MDS", centeredVcov = FALSE): coef 0.849875423226590
'     0.410147624911419, specTest J 0.396581383409439;
'   fixed Newey-West with Bartlett weights: the same with vcov = "HAC",
'     kernel = "Bartlett", bw = floor(4 (200/100)^(2/9)) + 1 = 5,
'     prewhite = 0: coef 0.849955367783688 0.394059799833939,
'     J 0.397582807208658.
' Then a fixed bandwidth not below T (490) and prewhitening over a sample
' with a gap (99).
' A bandwidth of -2 is a fixed bandwidth of 0: Bartlett with B = 1, whose
' one lag weighs 0, so S is Gamma0 and the estimates are White's.
%tmp = @temppath
run(20) gmm_weighting_body.txt
