' tolerance: 1e-10
' @EXPAND makes its dummies over the observations the estimation uses: the
' category 2 of G stands only where X is missing, so it gets no dummy (a
' column of zeros would make the regressors singular). The estimates are
' left in C. Expected values from R:
'   i <- 1:8; x <- i + i %% 3; y <- 0.5 + 0.9*i + ((i*7) %% 5)/4
'   g <- i %% 2; k <- 2:8; coef(lm(y[k] ~ x[k] + I(g[k] == 1)))[2:3]
%tmp = @temppath
wfcreate(wf=expand) u 8
vector(8) u
vector(8) w
vector(8) h
for !i = 1 to 8
  u(!i) = !i + @mod(!i, 3)
  w(!i) = 0.5 + 0.9 * !i + @mod(!i * 7, 5) / 4
  h(!i) = @mod(!i, 2)
next
u(1) = na
h(1) = 2
series x
series y
series g
mtos(u, x)
mtos(w, y)
mtos(h, g)
output(t) {%tmp}/equation-expand-dummies
equation eq1.ls y c x @expand(g, @dropfirst)
output off
!a = c(2)
shell echo {!a}
!b = c(3)
shell echo {!b}
