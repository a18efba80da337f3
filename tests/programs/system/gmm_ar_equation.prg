' tolerance: 1e-7
' mask: Date: .*
' GMM of a formula with an AR(1) term through its one-equation system:
' the quasi-differenced equation with the lagged dependent variable and
' regressor added to the instruments, against gmm_ar_equation.R (Rscript
' gmm_ar_equation.R, R 4: nonlinear 2SLS, then the Newey-West weighting
' of 99 rows and the GMM estimates at it). The list specification gives
' the same estimates, its AR coefficient shown as AR(1).
wfcreate(wf=g) u 100
read gmm_data.txt y x z1 z2
equation e1.gmm(c=1e-10, m=500) y = c(1) + c(2)*x + [ar(1)=c(3)] @ z1 z2
vector b = e1.@coefs
vector se = e1.@stderrs
for !i = 1 to 3
  !b = b(!i)
  !s = se(!i)
  shell echo {!b} {!s}
next
!j = e1.@jstat
shell echo {!j}
' The residuals are the innovations u(t) of the filtered equation.
e1.makeresid r
!s = @sumsq(r)
shell echo {!s}
equation e2.gmm(c=1e-10, m=500) y c x ar(1) @ z1 z2
!r = e2.@coefs(3)
!s = e2.@stderrs(3)
shell echo {!r} {!s}
