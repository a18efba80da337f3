' tolerance: 1e-9
' FORECAST and FIT of an equation with a lagged dependent variable, 20
' observations past its estimation sample; F=NA; a forecast whose values
' are all missing. Expected values from R 4 on the same data:
'   t <- 1:200; x1 <- sin(0.7*t) + 0.1*((t*17) %% 7)
'   e <- (((t*7919) %% 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
'   yd <- numeric(200); yd[1] <- 1
'   for (i in 2:200) yd[i] <- 0.4 + 0.6*yd[i-1] + 0.5*x1[i] + e[i]
'   fd <- lm(yd[2:180] ~ yd[1:179] + x1[2:180]); b <- coef(fd)
'   FORECAST: stats::filter(b[1] + b[3]*x1[181:200], filter=b[2],
'     method="recursive", init=yd[180])[c(1, 2, 20)]
'     1.3157734794567379 1.6753536250153251 2.1495213231832477
'   FIT: (b[1] + b[2]*yd[180:199] + b[3]*x1[181:200])[c(2, 20)]
'     1.7502703979991763 1.9595999206811308
'   S.E. of the dynamic forecast without coefficient uncertainty:
'   sigma(fd)*sqrt(cumsum(c(1, ARMAtoMA(ar=b[2], lag.max=19)^2)))[20]
'     0.45022846347406037
' Outside the forecast sample the forecast holds the actual values, or NA
' with F=NA (@obs counts the 20 forecasts). The estimation output goes to a
' file that is not shown.
%tmp = @temppath
shell mkdir {%tmp}/forecast
wfcreate u 200
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series yd = 1
smpl 2 200
yd = 0.4 + 0.6*yd(-1) + 0.5*x1 + e
smpl 2 180
output(t) {%tmp}/forecast/estimation
equation eq1.ls yd c yd(-1) x1
output off
smpl 181 200
eq1.forecast(n) yf yse
eq1.fit yfit
eq1.fit(f=na) yna
smpl @all
vector v = @convert(yf)
!a = v(181)
!b = v(182)
!c = v(200)
vector w = @convert(yd)
!d = v(10) - w(10)
shell echo {!a} {!b} {!c} {!d}
vector v = @convert(yfit)
!a = v(182)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(yse)
!a = v(200)
shell echo {!a}
!n = @obs(yna)
shell echo {!n}
series x1 = na
smpl 181 200
eq1.fit ymiss
