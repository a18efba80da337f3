' tolerance: 1e-9
' A nonlinear system by WLS after L= preliminary iterations. Without shared
' coefficients WLS weighs each equation by a constant, so its estimates are
' each equation's nonlinear least squares, in R 4.2.2 with d =
' read.table("gmm_data.txt", col.names = c("y", "x", "z1", "z2")):
'   y = b1 + exp(b2)*x is least squares reparametrised: l <- lm(y ~ x,
'     data = d); c(coef(l)[1], log(coef(l)[2])) 0.862311109057471
'     -0.431640057830226;
'   x = b3 + b4*z1 + b4^2*z2, with b3 concentrated out, solves its first
'     order condition: z1c, z2c, xc the centred series, g <- function(b)
'     sum((xc - b*z1c - b^2*z2c) * (z1c + 2*b*z2c)); b4 <- uniroot(g,
'     c(0.6, 1), tol = 1e-16)$root; b3 <- mean(d$x - b4*d$z1 - b4^2*d$z2):
'     -0.00728915102204431 0.82906663802675606.
%tmp = @temppath
wfcreate(wf=g) u 200
read gmm_data.txt y x z1 z2
system s
s.append y = c(1) + exp(c(2))*x
s.append x = c(3) + c(4)*z1 + c(4)^2*z2
c = 0
output(t) {%tmp}/estimate
s.wls(l=3, c=1e-10)
output off
vector b = s.@coefs
!b1 = b(1)
!b2 = b(2)
!b3 = b(3)
!b4 = b(4)
shell echo {!b1} {!b2} {!b3} {!b4}
