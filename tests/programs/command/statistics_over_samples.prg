' tolerance: 1e-12
' Statistics of a series over the whole page, with a missing value and
' over a sample with gaps: each reads the values the sample includes and
' leaves out NA. Expected values:
' Rscript -e 'x <- c(2.5, -1.25, 4, 7.75, 0.5, 3, -2, 6.25, 1, 5.5, -0.75, 8);
'   f <- function(v) { n <- length(v); print(c(sum(v), mean(v), max(v), min(v), sd(v), var(v)*(n-1)/n, sum(v^2), n), digits=15) };
'   f(x); y <- x; y[4] <- NA; f(y[!is.na(y)]); f(x[seq_along(x) %% 3 != 0])'
wfcreate u 12
series x
x.fill 2.5, -1.25, 4, 7.75, 0.5, 3, -2, 6.25, 1, 5.5, -0.75, 8
series y = x
y(4) = na
for %s x y
  !a = @sum({%s})
  !b = @mean({%s})
  !c = @max({%s})
  !d = @min({%s})
  !e = @stdev({%s})
  !f = @var({%s})
  !g = @sumsq({%s})
  !h = @obs({%s})
  shell echo {!a} {!b} {!c} {!d} {!e} {!f} {!g} {!h}
next
smpl if @mod(@trend + 1, 3) <> 0
!a = @sum(x)
!b = @mean(x)
!c = @max(x)
!d = @min(x)
!e = @stdev(x)
!f = @var(x)
!g = @sumsq(x)
!h = @obs(x)
shell echo {!a} {!b} {!c} {!d} {!e} {!f} {!g} {!h}
