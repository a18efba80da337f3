' tolerance: 1e-7
' The gradients of a panel equation: MAKEGRADS gives -2 e x of the
' transformed fit at each observation (for cross-section fixed effects the
' within residual times the regressor less its firm mean plus its overall
' mean), whose sums vanish at the estimates (the GRADS view shows them
' by coefficient, and for a formula how its derivatives are formed and
' whether it is linear); MAKEDERIVS gives the regressors themselves. Expected values from R:
'   data(Grunfeld, package = "plm"); f <- lm(inv ~ value + capital + factor(firm), Grunfeld)
'   e <- resid(f); v <- Grunfeld$value - ave(Grunfeld$value, Grunfeld$firm) + mean(Grunfeld$value)
'   -2 * e[1]; -2 * e[1] * v[1]; -2 * e[96] * v[96]
' and with the capital column likewise at observation 200. A forecast
' after VALUE changed at the first observation uses the estimated
' coefficients and firm 1's stored effect, also once the workfile was
' saved and opened again: predict(f)[1] + coef(f)["value"] * (4000 - 3078.5).
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-gradients
equation fe.ls(cx=f) inv c value capital
output off
fe.makegrads gc gv gk
fe.makederivs dc dv dk
vector vc = @convert(gc)
vector vv = @convert(gv)
vector vk = @convert(gk)
!c1 = vc(1)
!v1 = vv(1)
!v96 = vv(96)
!k200 = vk(200)
shell echo {!c1} {!v1} {!v96} {!k200}
!sv = @abs(@sum(gv)) < 1e-4
!sk = @abs(@sum(gk)) < 1e-4
!dv = @sum(@abs(dv - value))
!d1 = @sum(dc)
shell echo {!sv} {!sk} {!dv} {!d1}
freeze(tg) fe.grads
for !r = 1 to 4
  %a = tg(!r,1)
  shell echo {%a}
next
%b = tg(6,2)
%c = tg(6,3)
shell echo {%b}/{%c}
for !r = 6 to 10
  %a = tg(!r,1)
  shell echo {%a}
next
c = 0
c(2) = 0.1
c(3) = 1
c(4) = 0.3
output(t) {%tmp}/panel-gradients
equation fn.ls(cx=f) inv = c(1) + c(2)*value^c(3) + c(4)*capital
equation fl.ls(cx=f) inv = c(1) + c(2)*value + c(4)*capital
output off
for %e fn fl
  freeze(tg_{%e}) {%e}.grads
  for !r = 4 to 6
    %a = tg_{%e}(!r,1)
    shell echo {%e} {%a}
  next
next
shell rm -f {%tmp}/panel-gradients*
value(1) = 4000
fe.forecast yf
vector vf = @convert(yf)
!f1 = vf(1)
shell echo {!f1}
shell mkdir {%tmp}/panel-gradients-wf
wfsave {%tmp}/panel-gradients-wf/grunfeld.wf1
wfclose
wfopen {%tmp}/panel-gradients-wf/grunfeld.wf1
shell rm -rf {%tmp}/panel-gradients-wf
fe.forecast yg
vector vg = @convert(yg)
!g1 = vg(1)
shell echo {!g1}
