' tolerance: 1e-10
' A named equation estimated with a lag and an expression among its
' regressors (its output table sent to a file) leaves its estimates in the
' coefficient vector C. Expected values from R:
'   i <- 1:8; x <- i + i %% 3; y <- 0.5 + 0.9*i + ((i*7) %% 5)/4
'   coef(lm(y ~ c(NA, x[-8]) + sqrt(x)))[2:3]
%tmp = @temppath
wfcreate(wf=coefs) u 8
vector(8) u
vector(8) w
for !i = 1 to 8
  u(!i) = !i + @mod(!i, 3)
  w(!i) = 0.5 + 0.9 * !i + @mod(!i * 7, 5) / 4
next
series x
series y
mtos(u, x)
mtos(w, y)
output(t) {%tmp}/equation-coefficients
equation eq1.ls y c x(-1) @sqrt(x)
output off
!a = c(2)
shell echo {!a}
!b = c(3)
shell echo {!b}
