' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' A normal regression written as a likelihood object and estimated by ML,
' by observation and by equation. Expected numbers: gretl 2023 (gretlcli -b)
'   nulldata 50; series t = index; series x = sin(t) + t/10
'   series y = 1 + 2*x + 0.5*cos(3*t) + 0.3*sin(7*t)
'   scalar b0 = 0.5; scalar b1 = 1.5; scalar s = 1
'   mle ll = log(dnorm((y - b0 - b1*x)/s)) - log(s) / params b0 b1 s / end mle
'   printf "%.12g" of $coeff, $stderr (OPG, its default) and $lnl:
'   0.996896909171 2.00343385616 0.418062089603
'   0.116871576315 0.0379814260008 0.0584336501941  -27.3407304358
' gretl's BFGS stops about 2e-6 short of the maximum; the coefficients are
' printed to 7 digits from the maximum itself, least squares with
' s^2 = SSR/n (/usr/bin/python3: b = numpy.linalg.lstsq(X, y)[0],
' s = sqrt(r@r/50)): 0.996898460609 2.00343323534 0.418062672079, log L
' -27.3407304356. The standard errors are gretl's, rounded to 4 digits.
wfcreate u 50
series t = @trend + 1
series x = sin(t) + t/10
series y = 1 + 2*x + 0.5*cos(3*t) + 0.3*sin(7*t)
series ll
c(1) = 0.5
c(2) = 1.5
c(3) = 1
logl l1
l1.append @logl ll
l1.append ll = log(@dnorm((y - c(1) - c(2)*x)/c(3))) - log(c(3))
l1.ml(c=1e-10)
!b1 = @round(l1.c(1) * 10000000) / 10000000
!b2 = @round(l1.c(2) * 10000000) / 10000000
!b3 = @round(l1.c(3) * 10000000) / 10000000
shell echo {!b1} {!b2} {!b3}
vector se = l1.@stderrs
!s1 = @round(se(1) * 10000) / 10000
!s2 = @round(se(2) * 100000) / 100000
!s3 = @round(se(3) * 100000) / 100000
shell echo {!s1} {!s2} {!s3}
!l = @round(l1.@logl * 10000000) / 10000000
shell echo {!l}
' By equation: the same estimates.
logl l2
l2.append @logl ll
l2.append @byeqn
l2.append ll = log(@dnorm((y - c(1) - c(2)*x)/c(3))) - log(c(3))
c(1) = 0.5
c(2) = 1.5
c(3) = 1
l2.ml(c=1e-10)
!l = @round(l2.@logl * 10000000) / 10000000
shell echo {!l}
!n = l2.@ncoef
shell echo {!n}
' Saved and opened again, the estimated object answers from its record.
%tmp = @temppath
%file = %tmp + "/logl-record.wf1"
wfsave {%file}
wfclose
wfopen {%file}
!l = @round(l1.@logl * 10000000) / 10000000
!b = @round(l1.c(2) * 10000000) / 10000000
shell echo {!l} {!b}
