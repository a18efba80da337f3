' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Likelihood lines with ARMA error terms in a bracket: the line's value is
' the innovation of its residual, filtered by the terms at each pass, and
' the normal likelihood of the innovations is that of the conditional sum
' of squares of a regression with ARMA errors (pre-sample innovations 0).
' Expected numbers: R 4.x, the sum of squares minimised directly
' (Rscript ref.R, with ref.R):
'   t <- 1:60; x <- sin(t) + t/10
'   y <- 1 + 2*x + sin(0.7*t) + 0.4*cos(2.9*t) + 0.3*sin(5.3*t)
'   css <- function(p, q, b) { u <- y - b[1] - b[2]*x; e <- rep(0, 60)
'     for (i in (p+1):60) { v <- u[i] - (if (p > 0) b[3]*u[i-1] else 0)
'       e[i] <- v - (if (q > 0 && i > p+1) b[3+p]*e[i-1] else 0) }
'     sum(e[(p+1):60]^2) }
'   fit <- function(p, q, start) { f <- function(b) css(p, q, b)
'     o <- optim(start, f, method="Nelder-Mead", control=list(reltol=1e-20, maxit=20000))
'     o <- optim(o$par, f, method="BFGS", control=list(reltol=1e-20, maxit=20000, ndeps=rep(1e-6, length(start))))
'     m <- 60 - p; s <- sqrt(o$value/m)
'     print(c(o$par, s, -0.5*m*(log(2*pi*s^2)+1)), digits=10) }
'   fit(1, 1, c(1, 2, 0.5, 0.1)); fit(0, 1, c(1, 2, 0.3))
' prints
'   1.41377017348 1.86616877816 0.54973643246 0.03067317743 0.67190662655 -60.25685555341
'   1.2099016091 1.9320174644 0.3414598632 0.7165258457 -65.1358543785
' The standard errors are those of the outer product of the per-observation
' gradients (central differences of step 1e-6 max(1, |b|)) at those points:
'   innov <- function(p, q, b) { same filter as css, returning e[(p+1):60] }
'   ll <- function(p, q, th) { k <- length(th); s <- th[k]; e <- innov(p, q, th[-k])
'     dnorm(e/s, log=TRUE) - log(s) }
'   opg <- function(p, q, th) { G <- sapply(seq_along(th), function(j) {
'       h <- 1e-6*max(1, abs(th[j])); a <- th; b <- th; a[j] <- a[j]+h; b[j] <- b[j]-h
'       (ll(p,q,a) - ll(p,q,b))/(2*h) })
'     sqrt(diag(solve(crossprod(G)))) }
'   opg(1, 1, <the first five numbers>): 0.394753143 0.105095384 0.273655221 0.380453829 0.078209012
'   opg(0, 1, <the second four>): 0.252471637 0.068878626 0.182478401 0.084182211
' and arima(y, order=c(1,0,1), xreg=x, method="CSS") agrees to six digits
' (ar1 0.549736529, ma1 0.030672852, intercept 1.413769872, x 1.866168870;
' order=c(0,0,1): ma1 0.341459453, intercept 1.209901169, x 1.932017616).
wfcreate u 60
series t = @trend + 1
series x = sin(t) + t/10
series y = 1 + 2*x + sin(0.7*t) + 0.4*cos(2.9*t) + 0.3*sin(5.3*t)
series res
series ll
' ARMA(1,1) errors: the first observation conditions the AR term.
smpl 2 60
c(1) = 1
c(2) = 2
c(3) = 0.3
c(4) = 0.1
c(5) = 1
logl l1
l1.append @logl ll
l1.append res = y - c(1) - c(2)*x + [ar(1)=c(3), ma(1)=c(4)]
l1.append ll = log(@dnorm(res/c(5))) - log(c(5))
l1.ml(c=1e-12)
!n = l1.@ncoef
shell echo {!n}
!b1 = @round(l1.c(1) * 1000000) / 1000000
!b2 = @round(l1.c(2) * 1000000) / 1000000
!b3 = @round(l1.c(3) * 1000000) / 1000000
!b4 = @round(l1.c(4) * 1000000) / 1000000
!b5 = @round(@abs(l1.c(5)) * 1000000) / 1000000
shell echo {!b1} {!b2} {!b3} {!b4} {!b5}
!l = @round(l1.@logl * 1000000) / 1000000
shell echo {!l}
vector se = l1.@stderrs
%line = ""
for !i = 1 to 5
  !s = @round(se(!i) * 100000) / 100000
  %line = %line + " " + @str(!s)
next
shell echo {%line}
' The innovation at the last observation, the ARMA filter of the residuals
' written out: e(t) = u(t) - phi u(t-1) - theta e(t-1).
smpl 1 60
series u = y - c(1) - c(2)*x
series inn = 0
smpl 2 2
inn = u - c(3)*u(-1)
smpl 3 60
inn = u - c(3)*u(-1) - c(4)*inn(-1)
!d = @abs(res(60) - inn(60)) < 1e-12
shell echo {!d}
' MA(1) errors of a residual that an earlier line computes: each line's
' innovations follow the lines before it, the pass by equation.
smpl 1 60
series fit
c(1) = 1
c(2) = 2
c(3) = 0.1
c(4) = 1
logl l2
l2.append @logl ll
l2.append @byeqn
l2.append fit = c(1) + c(2)*x
l2.append res = y - fit + [ma(1)=c(3)]
l2.append ll = log(@dnorm(res/c(4))) - log(c(4))
l2.ml(c=1e-12)
!b1 = @round(l2.c(1) * 1000000) / 1000000
!b2 = @round(l2.c(2) * 1000000) / 1000000
!b3 = @round(l2.c(3) * 1000000) / 1000000
!b4 = @round(@abs(l2.c(4)) * 1000000) / 1000000
shell echo {!b1} {!b2} {!b3} {!b4}
!l = @round(l2.@logl * 1000000) / 1000000
shell echo {!l}
vector se = l2.@stderrs
%line = ""
for !i = 1 to 4
  !s = @round(se(!i) * 100000) / 100000
  %line = %line + " " + @str(!s)
next
shell echo {%line}
' The first observation has no lagged residual for the AR term: its
' likelihood is missing.
smpl 1 60
logl l3
l3.append @logl ll
l3.append res = y - c(1) - c(2)*x + [ar(1)=c(3)]
l3.append ll = log(@dnorm(res/c(4))) - log(c(4))
l3.ml
