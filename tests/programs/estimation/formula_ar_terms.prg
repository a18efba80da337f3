' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' AR terms in a formula filter its residuals r = y - f(b) into u_t = r_t -
' phi r_(t-1), over rows 2..20 of x = 1..20, y = 1 + 0.5 x^1.2 + mod(x, 3).
' Expected numbers from R, res(b) the vector of u over t <- 2:20, minimised
' by nlminb (rel.tol=1e-15) and polished by Gauss-Newton steps on J <-
' numDeriv::jacobian(res, b) (nls from there agrees), standard errors
' sqrt(diag(sum(u^2)/(19 - k) solve(crossprod(J)))), tss about mean(y[t]),
' log L -19/2 (1 + log(2 pi) + log(sum(u^2)/19)):
'   linear: 0.732192671181146 0.952776385563283 -0.275894923128233, se
'     0.3817343770503336 0.0317412618328264 0.2569667233120839, SSR
'     14.4373253421319, R2 0.973351193246565, adjusted 0.970020092402386,
'     log L -24.35092229040215, AIC 2.87904445162128, SC 3.02816639570019,
'     HQ 2.90428180936509, DW 2.093976
'   power (from 1, 0.5, 1, 0): 2.355387126698393 0.408061815334625
'     1.264929662395317 -0.501313355609379, se 0.5200690949872908
'     0.1235182194600512 0.0963824689926743 0.232085556139495, SSR
'     9.64103985507987, R2 0.982204307105941, adjusted 0.97864516852713,
'     log L -20.51493705890551, AIC 2.58051969041111, SC 2.77934894918299,
'     HQ 2.61416950073619, DW 2.767492
'   mean(y[t]) 11.21959, sd 5.486157.
' FIT of the linear one is y - u (2.41288254287108 at 2, 19.7093949966345
' at 20); its dynamic FORECAST over 2..20 is f_t + phi^(t-1) (y_1 - f_1)
' (19.78772038242752 at 20).
' Its ARMA views: the inverted root -0.275894923128233; the correlogram of
' r = y - c - b x over t, acf(r, lag.max=4) 1 -0.3301101105 -0.325792508
' 0.7813215 -0.3474488262, pacf -0.3301101105 -0.4879369978 0.6779084786
' -0.1330615712, ARMAacf(ar=phi, lag.max=4) 1 -0.275894923128
' 0.076118008608 -0.021000572134 0.005793951234, its pacf phi then 0.
' TSLS of the linear one with the instruments C X Y(-1) X^2 (taken as
' given, NOEXINST): nlminb of t(u) %*% P %*% u, P the projection on cbind(1, x,
' L(y,1), x^2)[t,], polished by the projected Gauss-Newton steps:
' 0.732192671301687 0.95277638555437 -0.275894923138142, se sqrt(diag(
' sum(u^2)/16 solve(crossprod(P %*% J)))) 0.3817343771038154
' 0.0317412618396885 0.2569667233193014, SSR 14.4373253421319,
' second-stage SSR sum((u - P u)^2) 9.83843858405015.
' TSLS of y = c1 + c2 w + [ar(1)] with w = x + mod(x^2, 7) and the
' instruments C X: the formula's series join them lagged, Y(-1) and W(-1);
' from x <- 1:20; y <- 1 + 0.5*x^1.2 + x %% 3; w <- x + (x*x) %% 7;
' t <- 2:20; res <- function(b) {r <- y - b[1] - b[2]*w; r[t] - b[3]*r[t-1]};
' Z <- cbind(1, x[t], w[t-1], y[t-1]), P the projection on Z, nlminb(c(0,1,0),
' function(b) t(res(b)) %*% P %*% res(b), control=list(rel.tol=1e-15)) and
' 20 projected Gauss-Newton steps on J <- numDeriv::jacobian(res, b):
' -1.475214836572822 0.964527224181635 -0.224372206834114, se sqrt(diag(
' sum(u^2)/16 solve(crossprod(P %*% J)))) 0.857223804310224
' 0.0612195015011598 0.2536850387686905, SSR 47.8646587946204, second-stage
' SSR sum((u - P u)^2) 46.660516322038.
' MAKEDERIVS of the power one at its estimates: the derivatives of u, by
' central differences in R, (res(b + h e_j) - res(b - h e_j)) / 2h with h =
' 1e-6 max(|b_j|, 1), res the power form of res above: at 2 -1.50131335558556
' -2.90446828760116 -0.679724914974625 0.263448941995037, at 20
' -1.50131335570339 -65.00930011199557 -79.035285768500572 0.15105340067656.
' Its gradients are not shown (error 77) for a formula with AR terms.
' An MA term in a formula is refused (error 87) and the program stops.
wfcreate(wf=ar) u 20
series x = @trend + 1
series y = 1 + 0.5*x^1.2 + @mod(x, 3)
equation e1.ls(c=1e-12) y = c(1) + c(2)*x + [ar(1)=c(3)]
smpl 2 20
e1.fit yf
e1.forecast yd
smpl @all
stom(yf, vf)
stom(yd, vd)
!f2 = vf(2)
!f20 = vf(20)
!d20 = vd(20)
shell echo {!f2} {!f20} {!d20}
e1.arma(type=root, t)
e1.arma(type=acf, t, hrz=4)
c(1) = 1
c(2) = 0.5
c(3) = 1
c(4) = 0
equation e2.ls(c=1e-12) y = c(1) + c(2)*x^c(3) + [ar(1)=c(4)]
equation e3.tsls(c=1e-12, noexinst) y = c(1) + c(2)*x + [ar(1)=c(3)] @ c x y(-1) x^2
series w = x + @mod(x*x, 7)
c(1) = 0
c(2) = 1
c(3) = 0
equation e4.tsls(c=1e-12) y = c(1) + c(2)*w + [ar(1)=c(3)] @ c x
e2.derivs
e2.makederivs d1 d2 d3 d4
stom(d1, v1)
stom(d2, v2)
stom(d3, v3)
stom(d4, v4)
!a1 = v1(2)
!a2 = v2(2)
!a3 = v3(2)
!a4 = v4(2)
!b1 = v1(20)
!b2 = v2(20)
!b3 = v3(20)
!b4 = v4(20)
shell echo {!a1} {!a2} {!a3} {!a4} {!b1} {!b2} {!b3} {!b4}
ls y = c(1) + c(2)*x + [ma(1)=c(3)]
