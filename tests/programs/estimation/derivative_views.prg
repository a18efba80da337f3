' tolerance: 1e-8
' mask: Date: .*Time: \d\d:\d\d
' mask: -?\d\.\d\dE-\d\d
' The derivative and gradient views of a nonlinear fit with analytic
' derivatives: the derivative table with its formulas, the gradient table
' (sums, means and Newton directions near zero at the estimate, masked),
' the derivative series of MAKEDERIVS (an extra name ignored) and the
' gradient series of MAKEGRADS under the page's free names, and the
' derivatives as line graphs (one per coefficient, saved as a picture).
' Expected
' values from R at the estimate of
'   t <- 0:19; x <- t/4; y <- 2*exp(0.3*x) + (t %% 3)/10 - 0.1
'   fit <- nls(y ~ a*exp(b*x), start=list(a=1,b=0.1),
'              control=nls.control(tol=1e-7, minFactor=1e-12)); a <- coef(fit)[1]; b <- coef(fit)[2]
'   -exp(b*x[3]); -a*x[3]*exp(b*x[3])
'   -2*exp(b*x[3])*resid(fit)[3]
%tmp = @temppath
wfcreate(wf=dv) u 20
series x = @trend/4
series y = 2*exp(0.3*x) + @mod(@trend,3)/10 - 0.1
c(1) = 1
c(2) = 0.1
output(t) {%tmp}/derivative-views
equation eq1.ls(deriv=aa, c=1e-12, m=1000) y = c(1)*exp(c(2)*x)
output off
freeze(td) eq1.derivs
td.save(t=txt) {%tmp}/derivative-views-d
shell tr -d "\r" < {%tmp}/derivative-views-d.txt
freeze(tg) eq1.grads
tg.save(t=txt) {%tmp}/derivative-views-g
shell tr -d "\r" < {%tmp}/derivative-views-g.txt
eq1.makederivs d1 d2 d3
!a = d1(3)
!b = d2(3)
!c = @isobject("d3")
shell echo {!a} {!b} {!c}
eq1.makegrads(n=gg)
!g = grad01(3)
!s = @abs(@sum(grad01)) < 1e-8 and @abs(@sum(grad02)) < 1e-8
!n = @isobject("gg")
shell echo {!g} {!s} {!n}
freeze(gd) eq1.derivs(g)
gd.save(t=png, d=72) derivative_views_graph
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" derivative_views_graph.png | grep -E "width|height"
shell rm -f derivative_views_graph.png
run(9) derivative_views_body.txt
