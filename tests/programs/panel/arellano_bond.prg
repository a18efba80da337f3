' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Arellano-Bond estimation of employment on the UK company panel (plm's
' EmplUK: firm, year, emp, wage, capital, output; 140 firms, 1976-1984,
' unbalanced) in first differences with period dummies in levels and the
' lagged levels of n from two back as instruments: one-step (the
' first-difference weighting) and two-step (White period weighting from the
' one-step residuals, one coefficient update).
' Expected values from R (plm 2.6):
'   library(plm); data("EmplUK", package = "plm")
'   f <- log(emp) ~ lag(log(emp), 1:2) + lag(log(wage), 0:1) + log(capital) +
'        lag(log(output), 0:1) | lag(log(emp), 2:99)
'   o1 <- pgmm(f, EmplUK, effect = "twoways", model = "onestep"); coef(o1)
'   o2 <- pgmm(f, EmplUK, effect = "twoways", model = "twosteps"); coef(o2); sargan(o2)
' and the standard errors, J statistics and moments written in R from
' pgmm's instruments Z = o1$W and data X = o1$model (k = 13, n = 611 rows
' that carry data, zx = sum Z_i'X_i):
'   H = 1 on the diagonal, -0.5 beside it; W1 = solve(sum Z_i'H Z_i);
'   A1 = solve(t(zx) W1 zx); s2 = sum(e1^2)/(611 - 13);
'   one-step s.e. sqrt(diag(A1 s2)); J1 = m1'W1 m1 / s2, m1 = sum Z_i'e1_i;
'   W2 = solve(sum Z_i'e1_i e1_i'Z_i); two-step s.e. sqrt(diag(solve(t(zx) W2 zx)));
'   J2 = m2'W2 m2 (= sargan(o2) 30.11247);
'   mean and sd of the differenced log(emp) over the 611 rows; the
'   residuals of the differenced equation (MAKERESIDS): their count 611
'   and sum(unlist(residuals(o1))^2);
'   COV=PERWHITE of the one-step fit: P = A1 t(zx) W1,
'   sqrt(diag(P solve(W2) t(P) * 611/(611 - 13))).
' The period dummies here are those of the differenced equation, so their
' coefficients are the period-to-period changes of pgmm's level dummies:
' diff(c(0, coef(o1)[8:13])); their standard errors are not compared.
wfcreate(wf=empluk) u 1031
read empluk_data.txt firm yr emp wage capital output
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
series n = log(emp)
series w = log(wage)
series k = log(capital)
series ys = log(output)
equation ab1.gmm(cx=fd, per=f, levelper) n n(-1) n(-2) w w(-1) k ys ys(-1) @ @dyn(n, -2) w w(-1) k ys ys(-1)
equation ab2.gmm(cx=fd, per=f, levelper, gmm=perwhite, iter=oneb) n n(-1) n(-2) w w(-1) k ys ys(-1) @ @dyn(n, -2) w w(-1) k ys ys(-1)
equation abr.gmm(cx=fd, per=f, levelper, cov=perwhite) n n(-1) n(-2) w w(-1) k ys ys(-1) @ @dyn(n, -2) w w(-1) k ys ys(-1)
for %e ab2 abr
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  for !i = 1 to 7
    !b = b(!i)
    !s = s(!i)
    shell echo {%e} {!i} {!b} {!s}
  next
next
!j = ab2.@jstat
shell echo J {!j}
ab1.makeresids e1
!n = @obs(e1)
!q = @sumsq(e1)
shell echo residuals {!n} {!q}
