' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The output of cross-section random effects on Grunfeld's ten firms as a
' pool: the note of the Swamy-Arora components, the random effects, the
' effects specification with the S.D. and share (Rho) of the cross-section
' and idiosyncratic components, and the weighted and unweighted
' statistics. The numbers are R's (plm 2.6):
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   m <- plm(inv ~ value + capital, p, model = "random"); coef(m); ranef(m)
'   ec <- ercomp(m); sqrt(ec$sigma2); ec$sigma2 / sum(ec$sigma2)
' and on the quasi-demeaned data ys, Xs (v - ec$theta * ave(v, firm)), with
' es <- ys - Xs %*% coef(m), e <- inv - X %*% coef(m), n = 200, k = 3:
'   standard errors sqrt(diag(ec$sigma2[["idios"]] * solve(crossprod(Xs))))
'   (the idiosyncratic variance scales the covariance; plm's summary scales
'   it by sum(es^2) / (n - k)), t probabilities with 197 d.f.; R-squared
'   1 - sum(es^2) / sum((ys - mean(ys))^2) and its F, mean(ys), sd(ys),
'   sqrt(sum(es^2) / 197); the same of e on inv unweighted; the
'   Durbin-Watson ratio summed within firms times 200 / 191.
wfcreate(wf=g, page=pl) a 1935 1954
read grunfeld_pool.txt i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 k1 k2 k3 k4 k5 k6 k7 k8 k9 k10
pool p 1 2 3 4 5 6 7 8 9 10
p.ls(cx=r) i? c f? k?
