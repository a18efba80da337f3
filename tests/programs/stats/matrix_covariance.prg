' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The covariance views and principal components of a matrix's columns, a
' weighted covariance with a weight vector, MAKEPCOMP's score matrix and
' the eigen view of a 1 x 1 symmetric matrix. Expected numbers from R 4.2
' with M <- cbind(c(1.2,3.4,2.2,5.1,4.4,3.3), c(2.0,2.5,1.9,4.2,4.0,2.2),
' c(0.5,0.1,0.9,0.3,0.8,0.2)), n <- 6, v <- c(1,2,1,3,1,2): cor(M),
' cov(M)*(n-1)/n, prcomp(M)$sdev^2*(n-1)/n (2.434051, 0.164830, 0.052231),
' cov.wt(M, wt=v^2/sum(v^2), method="ML")$cov (the default scaled
' standard-deviation weights), and princomp(M, cor=TRUE)$scores[, 1:2]
' (the second column's sign flipped: our eigenvectors sum above 0).
wfcreate u 5
matrix(6,3) m
m.fill 1.2, 3.4, 2.2, 5.1, 4.4, 3.3, 2.0, 2.5, 1.9, 4.2, 4.0, 2.2, 0.5, 0.1, 0.9, 0.3, 0.8, 0.2
show m.cor
show m.cov(outfmt=list) cov corr
show m.pcomp(cov)
vector(6) v
v.fill 1, 2, 1, 3, 1, 2
show m.cov(wgt=v) cov
matrix(6,3) m2 = m
m2.makepcomp(score=ms) 2
show ms
sym(1) s1
s1.fill 4
show s1.eigen
