' tolerance: 1e-6
' Bollerslev-Wooldridge standard errors (option H) of a constant-correlation
' GARCH(1,1) of the two equations of mgarch_data.txt against
' mgarch_robust.R, the same sandwich written out in R from numDeriv's
' Jacobians of the residual and covariance paths at these estimates
' (0.174610393838796 -0.147306060564343 0.44689362030086 0.0682011352080188
' 0.124705826993164 0.798606405094136 0.0476707313285035 0.0962770991392655
' 0.860674090575676 0.402994133803324). Its expected Hessian is built from
' first derivatives, so it is not numDeriv::hessian's sandwich.
%tmp = @temppath
wfcreate(wf=mg) u 600
read mgarch_data.txt y1 y2 x
system s
s.append y1 = c(1)
s.append y2 = c(2) + c(3)*x
output(t) {%tmp}/estimate
s.arch(h, c=1e-10) @ccc c arch(1) garch(1)
output off
vector se = s.@stderrs
for !i = 1 to 10
  !s = se(!i)
  shell echo {!s}
next
