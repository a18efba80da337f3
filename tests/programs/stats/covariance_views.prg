' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The covariance analysis of a group as typed: several statistics in one
' table, a list of Spearman correlations, Kendall's taus with C and D, a
' weighted partial covariance with Dunn-Sidak probabilities, saved results
' and the plain COR command. Expected numbers from R 4.2 with
' x <- c(1.2,3.4,2.2,5.1,4.4,3.3,6.0,2.8), y <- c(2.0,2.5,1.9,4.2,4.0,2.2,5.5,3.1),
' z <- c(0.5,0.1,0.9,0.3,0.8,0.2,0.4,0.7), w <- c(1,2,1,3,1,2,2,1), n <- 8:
' cov(cbind(x,y,z))*(n-1)/n, cor(...), cor.test(x,y)$statistic and $p.value
' (5.55686, 0.0014), cor(..., method="spearman"), cor(..., method="kendall"),
' the pair counts s <- outer(x,x,"-")*outer(y,y,"-"); c(sum(s>0), sum(s<0))/2
' (x,y: 25 and 3; x,z: 11 and 17; y,z: 12 and 16); the partial
' covariance cov.wt(cbind(rx,ry), wt=w^2/sum(w^2), method="ML")$cov with
' rx, ry <- resid(lm(x~z, weights=w^2)), resid(lm(y~z, weights=w^2))
' (1.618289, 1.466078, 1.418490).
wfcreate u 8
series x
series y
series z
series w
x.fill 1.2, 3.4, 2.2, 5.1, 4.4, 3.3, 6.0, 2.8
y.fill 2.0, 2.5, 1.9, 4.2, 4.0, 2.2, 5.5, 3.1
z.fill 0.5, 0.1, 0.9, 0.3, 0.8, 0.2, 0.4, 0.7
w.fill 1, 2, 1, 3, 1, 2, 2, 1
group g x y z
group h x y
show g.cov cov corr stat prob
show g.cov(outfmt=list) rcor
show g.cov taub taua taucd
show h.cov(wgt=w, multi=dunn) cov @partial z
show g.cov(outfmt=mult, out=xx) cov prob
show xxcov
show xxprob
cor x y z
