' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' GMM in forward orthogonal deviations on the UK company panel (plm's
' EmplUK): n = log(emp) on its first lag and w = log(wage), with the
' deviations of n(-2), w and w(-1) as instruments and the 2SLS weighting.
' The representations write the equation in deviations. Expected values
' written in R from the transformation (no peer estimates it): with s the
' rows where n, n(-1), n(-2), w and w(-1) are all there,
'   fod <- function(x) { m <- length(x); sapply(1:(m-1), function(k)
'            sqrt((m-k)/(m-k+1)) * (x[k] - mean(x[(k+1):m]))) }
'   y, X = (n1, w), Z = (n2, w, w1): fod within each firm of s, stacked;
'   W <- solve(crossprod(Z)); A <- solve(t(X) %*% Z %*% W %*% t(Z) %*% X)
'   b <- A %*% t(X) %*% Z %*% W %*% t(Z) %*% y; e <- y - X %*% b
'   s2 <- sum(e^2)/(611 - 2); sqrt(diag(A * s2)); t(Z'e) W (Z'e) / s2;
'   mean(y); sd(y)
wfcreate(wf=empluk) u 1031
read empluk_data.txt firm yr emp wage capital output
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
series n = log(emp)
series w = log(wage)
equation od.gmm(cx=od) n n(-1) w @ n(-2) w w(-1)
od.representations
vector b = od.@coefs
vector s = od.@stderrs
for !i = 1 to 2
  !b = b(!i)
  !s = s(!i)
  shell echo od {!i} {!b} {!s}
next
