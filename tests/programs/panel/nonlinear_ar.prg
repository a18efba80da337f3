' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Iterative panel least squares on Grunfeld's panel (plm's data set):
' a formula nonlinear in its coefficients with cross-section fixed
' effects (from starting values near the estimates: the sum of squares is
' nearly flat along C(2) and C(3)), and a list with an AR(1) term and
' cross-section fixed effects (from the linear fit without AR terms), and
' a formula by two-stage least squares with cross-section fixed effects;
' last an AR(1) term beside a lagged regressor, whose lag at a firm's
' first year is missing (so the AR term's lag starts each firm in 1937);
' and the AR(1) equation again as a formula with its AR term in brackets
' (the numbers of the list form); a list whose regressors hold
' coefficients, estimated as the formula it stands for (the within fit of
' effects_grunfeld.prg, plm's numbers); last the redundant fixed effects
' test of the AR(1) equation, with its pooled test equation.
' Expected values from R 4 on plm's Grunfeld data: Gauss-Newton on the
' formulas with firm dummies, written in R and iterated until its step is
' below 1e-14 (Rscript nonlinear_ar_peer.R, beside this file: the
' coefficients, standard errors, effects and statistics of both tables).
' nls(inv ~ a[f] + b*value^h + d*capital) agrees to the digits nls's
' stopping rule allows.
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
c(1) = 20
c(2) = 1e-6
c(3) = 2.3
c(4) = 0.3
equation en.ls(cx=f, c=1e-9) inv = c(1) + c(2)*value^c(3) + c(4)*capital
equation ea.ls(cx=f, c=1e-9) inv c value capital ar(1)
c(1) = -50
c(2) = 0.1
c(3) = 0.3
c(4) = 1
equation et.tsls(cx=f, c=1e-9) inv = c(1) + c(2)*value + c(3)*capital^c(4) @ value(-1) capital(-1) capital
equation el.ls(cx=f, c=1e-9) inv c value(-1) capital ar(1)
c = 0
equation ex.ls(cx=f, c=1e-9) inv = c(1) + c(2)*value + c(3)*capital + [ar(1)=c(4)]
equation ef.ls(cx=f) inv c(1)+c(2)*value+c(3)*capital
for %e en ea et el ex
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  for !i = 1 to 4
    !b = b(!i)
    !s = s(!i)
    shell echo {%e} {!i} {!b} {!s}
  next
  !ssr = {%e}.@ssr
  shell echo {%e} ssr {!ssr}
  vector fx = {%e}.@effects
  !e1 = fx(1)
  !e10 = fx(10)
  shell echo {%e} effects {!e1} {!e10}
next
ea.fixedtest
