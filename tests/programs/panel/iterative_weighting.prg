' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-5
' Iterative panel fits with estimated weightings on Grunfeld's panel
' (plm's data set): a formula by GMM with the weighting estimated from the
' 2SLS residuals (White period: the moments clustered by firm), showing
' its estimation settings; a formula with an AR term by two-stage least
' squares with firm effects (the lag of the AR term reads the formula's
' data in 1935, before the instruments start), once with NOEXINST and once
' with the lagged dependent variable and regressors added to instruments
' that alone would not identify it; then the gradient
' contributions of a cross-section weighted AR fit and of an instrumental
' formula, -2 e x of their transformed linearised data, at three
' observations; last the weighted AR fit with one-step final coefficients
' (ITER=ONEB) and with the weights and coefficients iterated in turn
' (ITER=SEQ), their header notes and estimates (C's standard error, by
' the weighted within convention, is left out); then the settings notes of
' SHOWOPTS with a derivative option: a nonlinear formula names its
' derivatives and starting values, one linear in its coefficients is
' marked linear and has no starting values to show, and a linear list
' with iterated weights shows the tolerance alone.
' Expected values from R 4, written from the formulas
' (Rscript iterative_weighting_peer.R, beside this file); the Durbin-Watson
' statistic as the panel output scales it (n / (1 + pairs within firms)).
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
c(1) = -50
c(2) = 0.1
c(3) = 1
equation eg.gmm(gmm=perwhite, c=1e-10, showopts) inv = c(1) + c(2)*(value + c(3)*capital) @ c value(-1) capital(-1) capital
c = 0
equation ea.tsls(cx=f, c=1e-10, noexinst) inv = c(1) + c(2)*value + c(3)*capital + [ar(1)=c(4)] @ value capital value(-1) inv(-1)
vector fx = ea.@effects
!e1 = fx(1)
!e10 = fx(10)
shell echo ea effects {!e1} {!e10}
c = 0
equation el.tsls(cx=f, c=1e-10) inv = c(1) + c(2)*value + c(3)*capital + [ar(1)=c(4)] @ value capital
output(t) {%tmp}/panel-iterative-weighting
equation ew.ls(cx=f, wgt=cxdiag, c=1e-10) inv c value capital ar(1)
c(1) = -50
c(2) = 0.1
c(3) = 0.3
c(4) = 1
equation et.tsls(cx=f, c=1e-10) inv = c(1) + c(2)*value + c(3)*capital^c(4) @ value(-1) capital(-1) capital
output off
shell rm -f {%tmp}/panel-iterative-weighting*
ew.makegrads w1 w2 w3 w4
et.makegrads t1 t2 t3 t4
for %g w t
  for !o = 2 to 200
    if !o = 2 or !o = 200 or (%g = "w" and !o = 102) or (%g = "t" and !o = 100) then
      !a = {%g}1(!o)
      !b = {%g}2(!o)
      !c = {%g}3(!o)
      !d = {%g}4(!o)
      shell echo {%g} {!o} {!a} {!b} {!c} {!d}
    endif
  next
next
output(t) {%tmp}/panel-iterative-weighting
equation eb.ls(cx=f, wgt=cxdiag, iter=oneb, c=1e-10) inv c value capital ar(1)
equation eq.ls(cx=f, wgt=cxdiag, iter=seq, c=1e-10) inv c value capital ar(1)
output off
shell rm -f {%tmp}/panel-iterative-weighting*
for %e eb eq
  freeze(tb_{%e}) {%e}.output
  for !r = 8 to 10
    %a = tb_{%e}(!r,1)
    shell echo {%e} {%a}
  next
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  !c = b(1)
  shell echo {%e} 1 {!c}
  for !i = 2 to 4
    !b = b(!i)
    !s = s(!i)
    shell echo {%e} {!i} {!b} {!s}
  next
next
c(1) = 20
c(2) = 1e-6
c(3) = 2.3
c(4) = 0.3
output(t) {%tmp}/panel-iterative-weighting
equation sn.ls(cx=f, showopts, deriv=aa) inv = c(1) + c(2)*value^c(3) + c(4)*capital
equation sl.ls(cx=f, showopts, deriv=aa) inv = c(1) + c(2)*value + c(4)*capital
equation sw.ls(cx=f, wgt=cxdiag, iter=seq, showopts) inv c value capital
output off
shell rm -f {%tmp}/panel-iterative-weighting*
for %e sn sl sw
  freeze(tb_{%e}) {%e}.output
  for !r = 8 to 9
    %a = tb_{%e}(!r,1)
    shell echo {%e} {%a}
  next
next
