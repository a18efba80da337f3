' tolerance: 1e-7
' FORECAST of binary and count equations: the probability or expected value
' by default, the index with option I. Expected values from R 4 on the same
' data (the tolerance is that of the two maximisations):
'   t <- 1:200; x <- sin(0.7*t) + 0.1*((t*17) %% 7)
'   e <- (((t*7919) %% 1013)/1013 - 0.5)
'   yb <- as.numeric((x + e) > 0.3); yc <- floor(exp(0.5 + 0.3*x + e))
'   fb <- glm(yb ~ x, family=binomial); fc <- glm(yc ~ x, family=poisson)
'   predict(fb, type="response")[c(1, 200)]  0.99155085773739893 0.99980892919195896
'   predict(fb, type="link")[c(1, 200)]      4.7652053115461364 8.5626753868257666
'   predict(fc, type="response")[c(1, 200)]  1.7864996521673420 2.2122717960727551
'   predict(fc, type="link")[c(1, 200)]      0.58025820378068826 0.79401994956237698
' A standard-error name is dropped for a choice model (no series is made:
' the last line's 0); I on a least-squares equation changes nothing (1).
%tmp = @temppath
wfcreate u 200
series t = @trend + 1
series x = sin(0.7*t) + 0.1*@mod(t*17, 7)
series e = (@mod(t*7919, 1013)/1013 - 0.5)
series yb = (x + e) > 0.3
series yc = @floor(exp(0.5 + 0.3*x + e))
output(t) {%tmp}/forecast-index
equation eqb.binary(d=l) yb c x
equation eqc.count yc c x
equation eql.ls yc c x
output off
eqb.forecast pb pbse
eqb.forecast(i) ib
eqc.forecast pc
eqc.forecast(i) ic
eql.forecast lf
eql.forecast(i) li
vector v = @convert(pb)
!a = v(1)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(ib)
!a = v(1)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(pc)
!a = v(1)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(ic)
!a = v(1)
!b = v(200)
shell echo {!a} {!b}
!same = @max(@abs(lf - li)) = 0
!made = @isobject("pbse")
shell echo {!same} {!made}
