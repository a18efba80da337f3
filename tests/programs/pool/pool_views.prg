' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The pool views over a small pool of US and JP on four years: the
' residual graph and the confidence ellipses are made (frozen), MAKEGROUP
' makes a group of the expanded list, DESCRIBE without a list describes
' the list remembered from it (X? Y?), and the spreadsheet of X? and YJP
' stacks the cross-sections (values as the series are defined here).
' Expected statistics from R on the stacked values:
'   y <- c(1, 2.5, 2, 4, 3, 3.5, 6, 5.5); x <- c(0, 1, 2, 3, 1, 2, 3, 4)
'   for (v in list(x, y)) { n <- length(v); d <- v - mean(v)
'     s <- mean(d^3) / mean(d^2)^1.5; k <- mean(d^4) / mean(d^2)^2
'     jb <- n / 6 * (s^2 + (k - 3)^2 / 4)
'     cat(mean(v), median(v), max(v), min(v), sd(v), s, k, jb,
'         pchisq(jb, 2, lower.tail = FALSE), sum(v), sum(d^2), "\n") }
%tmp = @temppath
wfcreate a 1990 1993
series xus = @trend
series xjp = @trend + 1
series yus = 1
yus(2) = 2.5
yus(3) = 2
yus(4) = 4
series yjp = 3
yjp(2) = 3.5
yjp(3) = 6
yjp(4) = 5.5
pool s us jp
output(t) {%tmp}/pool-views
s.ls y? c x?
output off
shell rm -f {%tmp}/pool-views*
freeze(rgraph) s.resids(g)
freeze(egraph) s.ellipse
s.makegroup(pg) x? y?
!n = pg.@count
%m = pg.@seriesname(3)
shell echo {!n} {%m}
show s.describe
show s.sheet x? yjp
