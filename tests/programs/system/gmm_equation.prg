' tolerance: 1e-9
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' GMM of an equation, estimated as a one-equation system, on the simulated
' data of gmm_data.txt (y x z1 z2, 200 rows). Coefficients and T*J against
' R's gmm 1.7-1 with d = read.table("gmm_data.txt", col.names = c("y",
' "x", "z1", "z2")):
'   White weighting: gmm(y ~ x, ~ z1 + z2, data = d, type = "twoStep",
'     vcov = "MDS", centeredVcov = FALSE): coef 0.849875423226590
'     0.410147624911419, specTest J 0.396581383409439;
'   the default, fixed Newey-West with Bartlett weights, as a list and as
'     a formula: vcov = "HAC", kernel = "Bartlett", bw = floor(4 (200/100)
'     ^(2/9)) + 1 = 5, prewhite = 0, centeredVcov = FALSE: coef
'     0.849955367783688 0.394059799833940, J 0.397582807208658.
' The standard errors take the covariance at the weighting of the
' estimation, (G' W G)^-1 / T with W from the 2SLS residuals (gmm's vcov
' recomputes W at the estimates): 0.119462721326565 0.137407803903742
' (White) and 0.176573782824554 0.139099189036531 (Newey-West), and every
' table (coefficients, standard errors, t-statistics, probabilities and
' the regression statistics with J = T*J / T) equals `Rscript
' gmm_equation.R` (R 4.2.2), which writes the formulas out.
' Exactly identified with White weighting, the instrumental variables
' estimates with White's covariance, AER 1.2-10: m <- ivreg(y ~ x | z1,
' data = d); coef(m) 0.841442754657030 0.335297046117086;
' sqrt(diag(vcovHC(m, type = "HC0"))) 0.121743728243790 0.182686843716663.
' The Andrews bandwidth (Bartlett, quadratic spectral), the variable
' Newey-West bandwidth and prewhitening: coefficients and T*J from the
' formulas written out in R, `Rscript gmm_bandwidths.R` (R 4.2.2).
' B=-2 is a fixed bandwidth of 0, whose Bartlett weights leave S = Gamma0:
' White's estimates. B=4 and a B= that is no number are the Newey-West
' bandwidth of 200 rows (4). Then too few instruments (76) and an MA term
' (1916).
run(20) gmm_equation_body.txt
