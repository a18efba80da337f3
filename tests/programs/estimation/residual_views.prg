' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The residual views of an equation: the correlogram of the squared
' residuals, the histogram of the residuals (saved as a picture) and a
' coefficient member with its index written as an expression. Expected
' values from R 4.2:
'   t <- 0:11; x <- sin(0.8*t) + t/4; y <- 1 + 0.5*x + cos(1.9*t)
'   f <- lm(y ~ x); u <- resid(f)^2; acf(u, 11); pacf(u, 11)
'   Box.test(u, k, type="Ljung-Box") for k = 1..11
'   (AC -0.744181656, 0.199234083, ...; PAC -0.744181656, -0.794659997, ...;
'   Q 8.458133154, 9.124996048, 10.8493095, ...), coef(f)[2] 0.437411911010229
%tmp = @temppath
wfcreate u 12
series x = @sin(0.8 * @trend) + @trend / 4
series y = 1 + 0.5 * x + @cos(1.9 * @trend)
output(t) {%tmp}/residual-views-ls
equation e.ls y c x
output off
shell mkdir -p {%tmp}/residual-views
output(t) {%tmp}/residual-views/views
pon
e.correlsq
poff
output off
shell cat {%tmp}/residual-views/views.txt
shell rm -r {%tmp}/residual-views {%tmp}/residual-views-ls.txt
freeze(hh) e.hist
hh.save(t=png, d=72) residual_views_hist
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" residual_views_hist.png | grep -E "width|height"
shell rm -f residual_views_hist.png
!b = e.c(1+1)
shell echo {!b}
