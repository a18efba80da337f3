' mask: Date: [0-9/]+   Time: [0-9:]+
' The residual table of LS Y C S1 over part of the page (the view word
' TABLE): the date, actual, fitted and residual values, and the plot of
' each residual against the zero line and the bands of one standard error;
' the rows outside the sample are left out. Expected values:
'   Rscript -e 't <- 0:11; s1 <- 100+t+5*sin(t); y <- 1+0.5*s1+sin(3*t); k <- 3:12; f <- lm(y[k] ~ s1[k]); s <- summary(f); print(coef(s), digits=7); print(c(s$r.squared, s$adj.r.squared, s$sigma, sum(resid(f)^2), logLik(f), s$fstatistic[1])); print(cbind(y[k], fitted(f), resid(f)), digits=7)'
wfcreate q 1990 1992
series s1 = 100 + @trend + 5*sin(@trend)
series y = 1 + 0.5*s1 + sin(3*@trend)
smpl 1990q3 1992q4
equation eq.ls y c s1
show eq.table
