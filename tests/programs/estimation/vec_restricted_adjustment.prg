' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' A VEC of the Danish money demand data (denmark_data.txt) in which only
' money adjusts: A(2,1) = A(3,1) = A(4,1) = 0. The error correction block
' shows those adjustments as 0 and the short-run coefficients, equation
' statistics and log likelihood of the restricted fit. Expected values:
' urca 1.3-3, j = ca.jo(x, K=2, spec="transitory", ecdet="none");
' f = alrtest(j, A=matrix(c(1,0,0,0), 4, 1), r=1): @teststat 2.0830394736570974,
' beta = f@V[,1]/f@V[1,1] (1, -0.97591074873478811, 5.0453630322425278,
' -3.2031330085097158), alpha = f@W[,1]*f@V[1,1] (-0.34238733073453953, 0, 0,
' 0); the short-run coefficients are lm-style least squares of
' D(y) - ecm alpha' on D(y(-1)) and 1 with ecm = y(-1) beta centred over the
' 53 rows, G = solve(crossprod(Z), crossprod(Z, Y - ecm %*% t(alpha))):
' D(LRM) row -0.242968472941961, 0.0401628989503283, 0.193243037676431,
' -1.26429255263366, 0.00921615498581268; SSR of D(LRM) 0.0353739212172057;
' log likelihood -T/2 (k (1 + log 2 pi) + log det(U'U/T)) 643.712690947973.
' Errors of the short-run coefficients: Sigma_ee (Z'Z)^-1 plus the part that
' the uncertainty of alpha adds (D(LRM(-1)) in D(LRM) 0.142016569992798).
wfcreate(wf=dk) u 55
read denmark_data.txt lrm lry ibo ide
var dk.ec(c, 1) 1 1 lrm lry ibo ide
dk.append(coint) b(1,1) = 1
dk.append(coint) a(2,1) = 0
dk.append(coint) a(3,1) = 0
dk.append(coint) a(4,1) = 0
dk.ec(c, 1, restrict, cvg=1e-12, maxiter=1000) 1 1 lrm lry ibo ide
freeze(tv) dk.results
show tv
vector(4) check
check(1) = dk.a(1,1)
check(2) = dk.a(2,1)
check(3) = dk.c(1,1)
check(4) = dk.@logl
show check
