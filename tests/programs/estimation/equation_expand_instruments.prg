' tolerance: 1e-10
' @EXPAND among the instruments of two-stage least squares: the dummies of
' G but its last category join Z and the constant. Expected value from R,
' by hand:
'   t <- 0:11; x <- t + sqrt(t + 1); g <- t %% 3; y <- x^2 + g
'   z <- x + t %% 4; X <- cbind(1, x); Z <- cbind(1, z, g == 0, g == 1)
'   P <- Z %*% solve(crossprod(Z)) %*% t(Z); Xh <- P %*% X
'   b <- solve(crossprod(Xh, X), crossprod(Xh, y)); e <- y - X %*% b
'   1 - sum(e^2) / sum((y - mean(y))^2); b[2]
%tmp = @temppath
wfcreate(wf=expand) u 12
series x = @trend + @sqrt(@trend + 1)
series g = @mod(@trend, 3)
series y = x^2 + g
series z = x + @mod(@trend, 4)
output(t) {%tmp}/equation-expand-instruments
equation eq1.tsls y c x @ z @expand(g, @droplast)
output off
!r = eq1.@r2
shell echo {!r}
!b = eq1.c(2)
shell echo {!b}
