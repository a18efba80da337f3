' A forecast's evaluation and graph are its command's output in a program,
' as on the terminal: E prints the evaluation table, G writes the graph's
' picture and prints its path, and E and G together print both. FORECAST
' typed without an equation's name forecasts from the equation estimated
' last. Expected values from R 4 on the same data:
'   t <- 0:19; x <- sin(0.7*t) + 0.1*((t*17) %% 7)
'   e <- ((t*7919) %% 1013)/1013 - 0.5; y <- 1 + 0.5*x + e
'   b <- coef(lm(y[1:15] ~ x[1:15])); f <- b[1] + b[2]*x[16:20]
'   a <- y[16:20]; d <- f - a; sp <- function(v) sqrt(mean((v-mean(v))^2))
'   sqrt(mean(d^2)) 0.285792; mean(abs(d)) 0.242072;
'   100*mean(abs(d/a)) 38.101165;
'   sqrt(mean(d^2))/(sqrt(mean(f^2))+sqrt(mean(a^2))) 0.134495;
'   bias, variance and covariance proportions (mean(f)-mean(a))^2/mean(d^2)
'   0.000279, (sp(f)-sp(a))^2/mean(d^2) 0.286223,
'   2*(1-cor(f,a))*sp(f)*sp(a)/mean(d^2) 0.713498
'   f[c(1, 5)] 0.6625320110 1.4284184052
%tmp = @temppath
cd {%tmp}
wfcreate a 1981 2000
series x = sin(0.7*@trend) + 0.1*@mod(@trend*17, 7)
series y = 1 + 0.5*x + (@mod(@trend*7919, 1013)/1013 - 0.5)
smpl 1981 1995
output(t) {%tmp}/estimation
equation eq.ls y c x
output off
smpl 1996 2000
eq.forecast(e) yf
eq.forecast(g) yg
eq.forecast(e,g) yeg
forecast(f=na) ydefault
smpl @all
vector v = @convert(ydefault)
!a = v(16)
!b = v(20)
shell echo {!a} {!b}
