' tolerance: 1e-6
' mask: -?\d\.\d\dE-1\d
' The views of a system that evaluate at the estimates or at the current
' coefficients, on Klein's model I (klein_data.txt, systemfit's KleinI).
' WALD after SUR: in R with systemfit 1.1-28 and car,
'   fit <- systemfit(list(C = consump ~ corpProf + corpProfLag + wages,
'     I = invest ~ corpProf + corpProfLag + capitalLag,
'     W = privWage ~ gnp + gnpLag + trend), "SUR", data = KleinI,
'     methodResidCov = "noDfCor")
'   linearHypothesis(fit, c("C_corpProf = C_corpProfLag", "I_corpProf = 0"),
'     test = "Chisq"): Chisq 26.8924042177057, Pr 1.44673377860858e-06;
'   L %*% coef(fit) = 0.162871441958106 0.442859712336529 and
'   sqrt(diag(L %*% vcov(fit) %*% t(L))) = 0.138017027913923 0.0860749779723882.
' GRADS after LS: every gradient below 1e-9 (the masked numbers).
' GRADS, JACOBIAN and DERIVS of an unestimated pair at c(2) = 0.5, c(4) =
' 0.25 (c(1) = c(3) = 0), in R on the same data (cs, pw the consumption and
' private wage columns): e1 <- cs - 0.5*pw^2; e2 <- pw - 0.25*cs;
'   X1 <- cbind(1, pw^2); X2 <- cbind(1, cs); g <- c(-2*colSums(X1*e1),
'   -2*colSums(X2*e2)) = 27042.9 40996573.1466 -997.95 -54570.705, means
'   g/22; solve(blockdiag(crossprod(X1), crossprod(X2)), g) = -68.618420794452
'   0.971494175203 17.225452861618 -1.173136204273. The Jacobian's values:
'   1, -2*0.5*pw (pw = 35.4 in 1925, 28.8 in 1920, the first observation),
'   -0.25, 1.
%tmp = @temppath
include klein_body.txt
shell mkdir {%tmp}/sysviews
output(t) {%tmp}/sysviews/res
output off
output(t) {%tmp}/estimate
klein.sur
output off
output(t) {%tmp}/sysviews/res1
print klein.wald c(2)=c(3), c(6)=0
output off
output(t) {%tmp}/estimate
klein.ls
output off
output(t) {%tmp}/sysviews/res2
print klein.grads
system s2
s2.append consump = c(1) + c(2)*privwage^2
s2.append privwage = c(3) + c(4)*consump
c(1) = 0
c(2) = 0.5
c(3) = 0
c(4) = 0.25
print s2.grads
print s2.derivs
print s2.jacobian
print s2.jacobian(v) 1925
print s2.jacobian(v)
print klein.jacobian(v) 1900
output off
shell cat {%tmp}/sysviews/res.txt {%tmp}/sysviews/res1.txt {%tmp}/sysviews/res2.txt | tr -d "\r"
