' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' What the pool estimation handler does with a pool of US, JP and UK
' whose JP series hold no data, each error logged while the run goes on:
' the first estimation drops JP and estimates on US and UK; option B
' leaves no balanced sample; TSLS without instruments, period-specific AR
' terms, RESID among the series, each failure leaving the first estimate
' in place; a pool whose one cross-section has no data (error 29);
' cross-section fixed effects put C into a
' specification without it; a pool of three cross-sections with one
' cross-section specific regressor and fixed effects has 5 coefficients
' and 3 effects; the notes of cross-section weights (one-step and
' iterated) and of White cross-section errors without d.f. correction on
' the three balanced cross-sections. The pooled fit on US and UK is R's:
'   t <- 0:19; y <- c(2 + 0.5*t + 0.05*t^2, 3 - 0.2*t + log(t+1)); x <- c(t, t^2/10)
'   f <- lm(y ~ x); s <- summary(f); coef(s); s$r.squared; s$adj.r.squared;
'   s$sigma; sum(resid(f)^2); logLik(f); s$fstatistic; mean(y); sd(y);
'   the information criteria -2*ll/n + 2*k/n, + k*log(n)/n, + 2*k*log(log(n))/n;
'   Durbin-Watson over the pairs within each cross-section scaled by 40/39.
%tmp = @temppath
run(20) pool_handler_cases_body.txt
