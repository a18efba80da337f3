' tolerance: 1e-5
' The WALD view of an equation: two linear restrictions, a function of two
' arguments whose comma stays inside its restriction, and a coefficient
' that is not the equation's. Expected values from R 4 with car 3.1 on the
' same data (t <- 1:200; x1 <- sin(0.7*t) + 0.1*((t*17) %% 7); x2 <-
' cos(1.3*t) + 0.01*t; x3 <- ((t*37) %% 11)/10; e <- (((t*7919) %% 1013)/1013
' - 0.5) + 0.3*sin(5.1*t*t); y <- 1 + 0.5*x1 - 0.3*x2 + 0.2*x3 + e;
' fit <- lm(y ~ x1 + x2 + x3); b <- coef(fit); V <- vcov(fit)):
'   linearHypothesis(fit, c("x1=0","x2=2*x3"), test="F") and test="Chisq":
'     F 101.68015164, chi-square 203.36030328
'   b[2], sqrt(V[2,2]); b[3]-2*b[4], sqrt(V[3,3]+4*V[4,4]-4*V[3,4]):
'     0.48333383376 0.03393197637; -0.10487189960 0.16167175371
'   g <- c(b[2]-b[1]/10, b[1]-exp(b[2])); D <- rbind(c(-0.1,1,0,0),
'   c(1,-exp(b[2]),0,0)); t(g) %*% solve(D %*% V %*% t(D)) %*% g:
'     155.88334136 (F = 77.94167068); g = 0.3663589090 -0.4517218692,
'     sqrt(diag(D %*% V %*% t(D))) = 0.03542809526 0.08552645181
' The tables go to a text file, shown from the first "Wald Test:" on.
%tmp = @temppath
shell mkdir {%tmp}/wald
wfcreate u 200
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series x3 = @mod(t*37, 11)/10
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series y = 1 + 0.5*x1 - 0.3*x2 + 0.2*x3 + e
output(t) {%tmp}/wald/res
equation eq1.ls y c x1 x2 x3
print eq1.wald c(2)=0, c(3)=2*c(4)
print eq1.wald c(2) = @nan(c(1), 0)/10, c(1) = exp(c(2))
output off
shell tr -d "\r" < {%tmp}/wald/res.txt | awk "/^Wald Test:/ {p = 1} p"
eq1.wald c(5)=0
