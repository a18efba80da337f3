' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' CLASSIFY as a user types it. Limits 5 1 3 make the classified series and
' its value map with the open-ended labels and the "Created by" remark;
' quantile classes, bin counts over negative data (automatic ends that
' enclose every value) and steps over a given grid are counted with
' STATBY by the classified series.
' Expected classes and counts from R 4.2:
'   x <- c(-1, 0, NA, 2:10); table(cut(x, c(-Inf, 1, 3, 5, Inf), right=FALSE))   # 2 1 2 6
'   x <- 1:100; q <- quantile(x, 0:4/4, type=5)        # 25.5 50.5 75.5
'   c <- cut(x, c(-Inf, q[2:4], Inf), right=FALSE)    # the top value in the last class
'   table(c); tapply(x, c, min); tapply(x, c, max)     # 25 each; 1 26 51 76; 25 50 75 100
'   z <- x - 51; b <- seq(-52.5, 51.45, length.out=5)  # -52.5 -26.5125 -0.525 25.4625 51.45
'   table(cut(z, b, right=FALSE))                      # 24 26 26 24
'   w <- x/10; table(cut(w, seq(0,10,2), right=FALSE), useNA="ifany")  # 19 20 20 20 20, NA 1
'   table(cut(w, seq(0,10,2), right=TRUE))             # 20 20 20 20 20
wfcreate u 12
series x = @obsnum - 2
x(3) = na
x.classify(method=limits) 5 1 3 @ xc xm
show xc
show xm
show xc.freq
x.classify(method=limits, rightclosed, keepna) 5 1 3 @ xr xrm
show xrm
show xr
wfcreate u 100
series y = @obsnum
y.classify(method=quants) 4
show y_mp
show y.statby(nomean, nostd, min, max) y_ct
series z = @obsnum - 51
z.classify(method=bins) 4 @ zc zm
show zm
show z.statby(nomean, nostd, min, max) zc
series w = @obsnum / 10
w.classify 2 0 10 @ wl
w.classify(rightclosed, encode=mid) 2 0 10 @ wr
show w.statby(nomean, nostd, min, max) wl
show w.statby(nomean, nostd, min, max) wr
