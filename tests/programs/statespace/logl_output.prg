' tolerance: 1e-4
' mask: Date: .*
' mask: after [0-9]+ iterations
' The estimation output of the normal-regression likelihood object.
' Expected numbers: the maximum itself, least squares with s^2 = SSR/n
' (/usr/bin/python3, numpy.linalg.lstsq on t = 1..50, x = sin(t) + t/10,
' y = 1 + 2x + 0.5 cos(3t) + 0.3 sin(7t)): 0.996898460609 2.00343323534
' 0.418062672079, log L -27.3407304356; the standard errors are gretl's
' OPG ones (gretlcli -b, mle ... params b0 b1 s): 0.116871576315
' 0.0379814260008 0.0584336501941; z = b/se 8.529862 52.74771 7.154485;
' the criteria (2k - 2L)/n, (k ln n - 2L)/n, (2k ln ln n - 2L)/n with
' k = 3, n = 50: 1.213629 1.328351 1.257316, L/n -0.5468146. The tolerance
' is that of the standard errors' numeric derivatives.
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
show l1.output
