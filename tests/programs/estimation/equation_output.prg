' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-9
' A named equation prints its full output table (the date and time of the
' estimation are masked), and its @-members and UPDATECOEFS give its
' results to the program. Expected values from R:
'   i <- 1:8; x <- i + i %% 3; y <- 0.5 + 0.9*i + ((i*7) %% 5)/4
'   f <- lm(y ~ x); s <- summary(f); e <- resid(f); ll <- logLik(f)
'   coef(s); s$r.squared; s$adj.r.squared; s$sigma; sum(e^2); ll
'   s$fstatistic; pf(s$fstatistic[1], 1, 6, lower.tail = FALSE)
'   mean(y); sd(y); -2*ll/8 + 2*2/8; -2*ll/8 + 2*log(8)/8
'   -2*ll/8 + 2*2*log(log(8))/8; sum(diff(e)^2) / sum(e^2)
' then MAKERESIDS and MAKEREGS, and re-estimation by the LS procedure with
' White's covariance, which prints its table (HC1, by hand:
'   X <- cbind(1, x); B <- solve(crossprod(X))
'   se <- sqrt(diag(B %*% crossprod(X * e) %*% B * 8 / 6)); t <- coef(f) / se
'   2 * pt(-abs(t), 6)), its name, covariance and F probability as members:
'   e[1]; (B %*% crossprod(X * e) %*% B * 8 / 6)[2, 2]
'   pf(s$fstatistic[1], 1, 6, lower.tail = FALSE)
wfcreate(wf=out) u 8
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
equation eq1.ls y c x
!r = eq1.@r2
shell echo {!r}
vector b = eq1.@coefs
!b = b(2)
shell echo {!b}
vector se = eq1.@stderrs
!s = se(2)
shell echo {!s}
!c = eq1.c(2)
shell echo {!c}
!n = eq1.@regobs
shell echo {!n}
c(2) = 0
eq1.updatecoefs
!u = c(2)
shell echo {!u}
eq1.makeresids res1
vector v = @convert(res1)
!e = v(1)
shell echo {!e}
eq1.makeregs g1
!n = @columns(g1)
shell echo {!n}
eq1.ls(h) y c x
vector se = eq1.@stderrs
!h = se(2)
shell echo {!h}
%n = eq1.@name
shell echo {%n}
sym cv = eq1.@cov
!v = cv(2, 2)
shell echo {!v}
!f = eq1.@fprob
shell echo {!f}
