' MAKESYSTEM: a system's specification made from pool-style lists (the
' dependent variables, @EQREG regressors with a coefficient per equation,
' @COMREG regressors shared by all, @INST common instruments), with the
' options COEF= and TRANS=, AR terms common or per equation, a compound
' regressor in parentheses, a group name standing for its series; and the
' estimation command of the representations view, which re-parses to the
' same settings: SUR in mode S with the default backcast prints only S, GMM
' prints N, B=4 and Q in that order, TSLS keeps its "@ " instruments and LS
' loses them; GMM without options starts again from the default HAC
' settings and prints no option. Expected texts written out by hand from the rules of the
' builder and of the estimation options.
%tmp = @temppath
include klein_body.txt
shell mkdir {%tmp}/sysbuild
output(t) {%tmp}/sysbuild/res
system s
s.makesystem consump invest @eqreg c wages @comreg gnp
print s.spec
s.makesystem(trans=dlog) consump invest @eqreg c @comreg ar(1)
print s.spec
s.makesystem(coef=b) consump invest @eqreg c ar(1) wages+trend (gnp)
print s.spec
group pair consump privwage
s.makesystem pair @eqreg c @inst govexp taxes
print s.spec
' Representations: each command printed, then estimated again from what
' was printed and printed once more.
output off
output(t) {%tmp}/estimate
klein.sur(s, backcast=0.7)
output off
output(t) {%tmp}/sysbuild/res1
print klein.representations
output off
output(t) {%tmp}/estimate
klein.sur(s)
output off
output(t) {%tmp}/sysbuild/res2
print klein.representations
system g
g.append consump = c(1) + c(2)*corpprof @ corpproflag wages
output off
output(t) {%tmp}/estimate
g.gmm(n, b=4, q)
output off
output(t) {%tmp}/sysbuild/res3
print g.representations
output off
output(t) {%tmp}/estimate
g.gmm(n, b=4, q)
output off
output(t) {%tmp}/sysbuild/res4
print g.representations
output off
output(t) {%tmp}/estimate
g.gmm
output off
output(t) {%tmp}/sysbuild/res5
print g.representations
output off
output(t) {%tmp}/estimate
g.tsls
output off
output(t) {%tmp}/sysbuild/res6
print g.representations
output off
output(t) {%tmp}/estimate
g.ls
output off
output(t) {%tmp}/sysbuild/res7
print g.representations
output off
' The substituted lines (numbers after "= ") are left out: only the texts are checked.
shell cat {%tmp}/sysbuild/res.txt {%tmp}/sysbuild/res1.txt {%tmp}/sysbuild/res2.txt {%tmp}/sysbuild/res3.txt {%tmp}/sysbuild/res4.txt {%tmp}/sysbuild/res5.txt {%tmp}/sysbuild/res6.txt {%tmp}/sysbuild/res7.txt | tr -d "\r" | grep -v -E "= -?[0-9]"
