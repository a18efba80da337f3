' One white-noise series (white_noise_data.txt, 200 draws of NRND after
' RNDSEED 11) as a one-equation ARCH system: whichever model of the
' variance, the estimate reaches at least the likelihood of a constant
' variance and of a GARCH(1,1) fitted by fGarch 4022.89 (which keeps its
' coefficients non-negative, so that the unrestricted fit here may climb
' above it):
'   y <- scan("white_noise_data.txt"); n <- length(y)
'   -n/2*(log(2*pi*mean((y-mean(y))^2))+1)                  -> -292.607225
'   -garchFit(~garch(1,1), data=y, trace=FALSE)@fit$llh      -> -292.604195
' It once started from the magnitudes of a univariate fit whose ARCH term
' was negative, an explosive variance, and stopped near -297.
%tmp = @temppath
wfcreate u 200
read white_noise_data.txt y1
system s1
s1.append y1 = c(1)
output(t) {%tmp}/estimate
s1.arch @ccc c arch(1) garch(1)
output off
!ccc = s1.@logl >= -292.604195
shell echo ccc {!ccc}
system s2
s2.append y1 = c(1)
output(t) {%tmp}/estimate
s2.arch @diagvech c arch(1) garch(1)
output off
!diagvech = s2.@logl >= -292.604195
shell echo diagvech {!diagvech}
