' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Principal components of a group as typed: the table with N restricting
' the components, MAKEPCOMP saving scores under the names given (three
' names for three series, and eigenvalues and eigenvectors; five names
' for three series make three), and the eigen
' view of an indefinite symmetric matrix. Expected numbers from R 4.2 with
' X <- cbind(x=c(1.2,3.4,2.2,5.1,4.4,3.3,6.0,2.8), y=c(2.0,2.5,1.9,4.2,4.0,2.2,5.5,3.1),
' z=c(0.5,0.1,0.9,0.3,0.8,0.2,0.4,0.7)): prcomp(X, scale.=TRUE)$sdev^2
' (1.971043, 0.968412, 0.060545), its rotation (signs made to sum above 0),
' princomp(X, cor=TRUE)$scores (-1.794899 -0.312743 -0.468107 in row 1), and
' e <- eigen(matrix(c(2,1,0, 1,-3,1, 0,1,4), 3)): e$values (4.149602,
' 2.174745, -3.324347), e$values/3 and cumsum(e$values)/3 as proportions.
wfcreate u 8
series x
series y
series z
x.fill 1.2, 3.4, 2.2, 5.1, 4.4, 3.3, 6.0, 2.8
y.fill 2.0, 2.5, 1.9, 4.2, 4.0, 2.2, 5.5, 3.1
z.fill 0.5, 0.1, 0.9, 0.3, 0.8, 0.2, 0.4, 0.7
group g x y z
show g.pcomp(n=2)
group h x y z
h.makepcomp(eigval=ev, eigvec=evec, score=gs) s1 s2 s3
show s1
show ev
show evec
show gs
' Five names for three series: the first three name the scores.
h.makepcomp(score=g5) a1 a2 a3 a4 a5
show g5
sym(3) a
a.fill 2, 1, 0, -3, 1, 4
show a.eigen
