' tolerance: 1e-6
' The residual views of a pooled fit on an unbalanced pool of US (20
' years) and KR (15): the covariance divides the US-KR product over
' their shared years by the larger count, 20; the correlation has ones on
' the diagonal; MAKERESIDS makes RESIDUS and RESIDKR, NA where KR has no
' observation; the representations write every cross-section's equation;
' MAKERESIDS(N=RGROUP) R_? names its series R_US and R_KR and keeps their
' group; @RESIDCOV is the covariance as a matrix and @NPERS the 20 years of
' the estimation; RESIDS shows the residuals as columns Res-US and Res-KR
' (R's e above).
' Expected values from R:
'   t <- 0:19; k <- 5:19; x <- c(t, k + 3); y <- c(2 + 0.5*t + 0.05*t^2, 1 + 0.1*k^1.5)
'   f <- lm(y ~ x); e <- resid(f); eu <- e[1:20]; ek <- e[21:35]; coef(f)
'   sum(eu^2)/20; sum(eu[6:20]*ek)/20; sum(ek^2)/15; and the correlation of those
%tmp = @temppath
wfcreate a 1990 2009
series xus = @trend
series yus = 2 + 0.5*@trend + 0.05*@trend^2
series xkr = @trend + 3
series ykr = 1 + 0.1*@trend^1.5
smpl 1990 1994
xkr = na
smpl @all
pool s us kr
output(t) {%tmp}/pool-residuals
s.ls y? c x?
output off
shell rm -f {%tmp}/pool-residuals*
s.makeresids
!a = residus(1)
!b = residkr(1)
!c = residkr(6)
shell echo {!a} {!b} {!c}
s.makeresids(n=rgroup) r_?
!n = rgroup.@count
%m = rgroup.@seriesname(2)
!d = r_kr(6)
shell echo {!n} {%m} {!d}
sym v = s.@residcov
!e = v(2,1)
!f = v(2,2)
!p = s.@npers
shell echo {!e} {!f} {!p}
show s.residcov
show s.residcor
show s.representations
show s.resids
