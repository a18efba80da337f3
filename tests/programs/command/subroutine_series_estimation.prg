' tolerance: 1e-9
' A series parameter used in an expression of an estimation stands for the
' series of each call: the second call estimates GDP's equation, not
' INVEST's again, and a page series of the parameter's name afterwards is
' that series. Expected coefficients from R 4:
'   t <- 0:29; invest <- 100 + 10*t + 5*sin(t); gdp <- 200 + 3*t^1.5 + 4*cos(2*t)
'   s <- 2*gdp + 7*sin(3*t)
'   f <- function(y) { d <- diff(log(y)); n <- length(d); coef(lm(d[2:n] ~ d[1:(n-1)])) }
'   f(invest); f(gdp); f(s)
' give 0.0144983451735413 0.6078422231823646,
' 0.0481087118818734 -0.1265585432844865 and
' 0.0625185007982639 -0.4799081665300240.
%tmp = @temppath
wfcreate u 30
series invest = 100 + 10*@trend + 5*sin(@trend)
series gdp = 200 + 3*@trend^1.5 + 4*cos(2*@trend)
subroutine one(series s, string %nm)
  equation q_{%nm}.ls dlog(s) c dlog(s(-1))
endsub
output(t) {%tmp}/estimates
call one(invest, "invest")
call one(gdp, "gdp")
series s = 2*gdp + 7*sin(3*@trend)
equation q_s.ls dlog(s) c dlog(s(-1))
output off
for %e q_invest q_gdp q_s
  !c = {%e}.@coefs(1)
  !b = {%e}.@coefs(2)
  shell echo {%e} {!c} {!b}
next
