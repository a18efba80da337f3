' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-9
' FIT of an equation in the logarithm of its dependent variable gives the
' exponential of the fitted index at every observation, however far the
' actual value lies from it (observations 7 and 15, five and a fifth of
' the trend's values). Expected values from R 4 on the same data:
'   x <- 1:20; y <- exp(0.1*x + 0.01*sin(x)); y[7] <- 5*y[7]; y[15] <- y[15]/5
'   f <- lm(log(y) ~ x); print(exp(fitted(f))[c(1, 7, 15, 20)], digits = 15)
'     1.33049794940424 2.15691068411895 4.10761216369635 6.14380926755888
wfcreate u 20
series x = @obsnum
series y = exp(0.1*x + 0.01*@sin(x))
y(7) = 5*y(7)
y(15) = y(15)/5
equation e1.ls log(y) c x
e1.fit yf
scalar missing = @sum(@isna(yf))
show missing
scalar f1 = yf(1)
scalar f7 = yf(7)
scalar f15 = yf(15)
scalar f20 = yf(20)
show f1
show f7
show f15
show f20
