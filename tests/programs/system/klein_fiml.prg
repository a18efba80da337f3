' tolerance: 2e-5
' FIML of Klein's model I with the identities P = X - T - Wp, X = C + I + G
' and W = Wp + Wg substituted, started from the 3SLS estimates, against
' gretl 2022c (klein.gdt, A = time - 13):
'   klein <- system ... identity P = X - T - Wp, identity W = Wp + Wg,
'   identity X = C + I + G, identity K = K1 + I ... end system
'   estimate klein method=fiml; printf "%.12g", $lnl; printf "%.10g", $coeff
' log L -83.32380967 and the twelve coefficients (gretl's standard errors
' are not outer-product ones, so they are not compared). The optimiser's
' steps shrink slowly near the top, so the coefficients agree to about
' five digits at the tolerance given here.
%tmp = @temppath
include klein_body.txt
output(t) {%tmp}/estimate
klein.3sls
output off
system kf
kf.append consump = c(1) + c(2)*(consump + invest + govexp - taxes - privwage) + c(3)*corpproflag + c(4)*(privwage + govwage)
kf.append invest = c(5) + c(6)*(consump + invest + govexp - taxes - privwage) + c(7)*corpproflag + c(8)*capitallag
kf.append privwage = c(9) + c(10)*(consump + invest + govexp) + c(11)*gnplag + c(12)*trend
output(t) {%tmp}/estimate
kf.fiml(c=1e-10, m=5000)
output off
!l = kf.@logl
shell echo {!l}
vector b = kf.@coefs
for !i = 1 to 12
  !b = b(!i)
  shell echo {!b}
next
