' tolerance: 1e-9
' A lagged variance regressor is NA at the first observation of the page:
' that observation leaves the estimation sample (before the least-squares
' start, which then runs over the same rows), so the estimation over the
' whole page is the one over 2 600. It used to keep the observation and
' end at the failed likelihood -1e100.
%tmp = @temppath
wfcreate(wf=mg) u 600
read mgarch_data.txt y1 y2 x
system s
s.append y1 = c(1)
s.append y2 = c(2) + c(3)*x
output(t) {%tmp}/estimate
s.arch(c=1e-10) @ccc c arch(1) garch(1) exog(x(-1),common)
output off
!l1 = s.@logl
!n1 = s.@regobs
vector b1 = s.@coefs
smpl 2 600
output(t) {%tmp}/estimate
s.arch(c=1e-10) @ccc c arch(1) garch(1) exog(x(-1),common)
output off
!l2 = s.@logl
vector b2 = s.@coefs
shell echo {!n1}
!same = @abs(!l1 - !l2) < 1e-9 and @max(@abs(b1 - b2)) < 1e-9
shell echo {!same}
