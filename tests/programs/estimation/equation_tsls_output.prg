' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-9
' Two-stage least squares prints its full output table (the date and time
' masked), with the instrument list and the second-stage SSR, and its
' t-statistics and second-stage SSR as members. Expected values from R, by
' hand:
'   i <- 1:8; x <- i + i %% 3; y <- 0.5 + 0.9*i + ((i*7) %% 5)/4
'   z <- (i*i) %% 7 + i; X <- cbind(1, x); Z <- cbind(1, z)
'   P <- Z %*% solve(crossprod(Z)) %*% t(Z); Xh <- P %*% X
'   b <- solve(crossprod(Xh, X), crossprod(Xh, y)); e <- y - X %*% b
'   ssr <- sum(e^2); se <- sqrt(diag(ssr / 6 * solve(crossprod(Xh))))
'   b / se; 2 * pt(-abs(b / se), 6); tss <- sum((y - mean(y))^2)
'   1 - ssr/tss; 1 - 7/6*ssr/tss; sqrt(ssr/6); ssr2 <- sum((y - Xh %*% b)^2)
'   F <- (tss - ssr2) * 6 / ssr; pf(F, 1, 6, lower.tail = FALSE)
'   mean(y); sd(y); sum(diff(e)^2) / ssr; ssr2
wfcreate(wf=iv) u 8
vector(8) u
vector(8) w
vector(8) v
for !i = 1 to 8
  u(!i) = !i + @mod(!i, 3)
  w(!i) = 0.5 + 0.9 * !i + @mod(!i * 7, 5) / 4
  v(!i) = @mod(!i * !i, 7) + !i
next
series x
series y
series z
mtos(u, x)
mtos(w, y)
mtos(v, z)
equation eq1.tsls y c x @ z
vector t = eq1.@tstats
!t = t(2)
shell echo {!t}
!s = eq1.@2ssr
shell echo {!s}
