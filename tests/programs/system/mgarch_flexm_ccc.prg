' FLEXM under the constant-correlation model of three equations: each
' pair of residual series is fitted first and the correlations start from
' the pairs' estimates. Both starts reach the same optimum (log L and every
' coefficient within 1e-6 of the plain start's, which estimating again
' from its own estimates with S confirms).
%tmp = @temppath
wfcreate(wf=mg) u 600
read mgarch_data.txt y1 y2 x
series y3 = y1 - 0.6*y2(-1)
smpl 2 301
system s
s.append y1 = c(1)
s.append y2 = c(2)
s.append y3 = c(3)
output(t) {%tmp}/estimate
s.arch(c=1e-10) @ccc c arch(1) garch(1)
output off
!plain = s.@logl
vector b0 = s.@coefs
output(t) {%tmp}/estimate
s.arch(c=1e-10, flexm) @ccc c arch(1) garch(1)
output off
!flexible = s.@logl
vector b1 = s.@coefs
!same = @abs(!flexible - !plain) < 1e-6
shell echo same log likelihood: {!same}
!same = @max(@abs(b1 - b0)) < 1e-6
shell echo same coefficients: {!same}
output(t) {%tmp}/estimate
s.arch(c=1e-10, s) @ccc c arch(1) garch(1)
output off
!same = @abs(s.@logl - !plain) < 1e-6
shell echo no better point from there: {!same}
