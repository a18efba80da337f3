' tolerance: 1e-6
' The gradients view of QREG equations at their estimates: the left and
' right partial derivatives of the check-function objective, against R's
' quantreg on the data of qreg_estimation.prg:
'   S <- function(b, tau, w) sum(w*ifelse(y-b[1]-b[2]*x >= 0, tau, tau-1)*(y-b[1]-b[2]*x))
'   b <- coef(rq(y ~ x, tau=tau, weights=w, method="br")); (S(b) - S(b - h e_j))/h
'   and (S(b + h e_j) - S(b))/h with h = 1e-7 (S is piecewise linear):
'   tau 0.5: -1, 1; -3.478, 3.764. tau 0.3: -1, 1; -2.6752, 2.5158.
'   w = (1 + x/5)/mean(1 + x/5), the weights over their mean, tau 0.5:
'   -1.20653503, 1.24723677; -5.74894706, 3.51454663.
' The gradient series of a QREG equation are refused.
%tmp = @temppath
include qreg_data.txt
output(t) {%tmp}/qreg-gradients
equation eq1.qreg y c x
equation eq2.qreg(quant=0.3) y c x
series w = 1 + x/5
equation eq3.qreg(w=w) y c x
output off
shell rm -f {%tmp}/qreg-gradients.txt
freeze(g1) eq1.grads
show g1
freeze(g2) eq2.grads
show g2
freeze(g3) eq3.grads
show g3
eq1.makegrads
