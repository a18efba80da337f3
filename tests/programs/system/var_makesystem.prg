' tolerance: 1e-9
' A VAR(2) of the macrodata growth rates made into a system as a user
' types it: MAKESYSTEM(BYLAG) numbers the coefficients lag-major (C(2) is
' the first lag of Y2), the text re-estimated by LS gives the VAR's
' coefficients; then the system's endogenous series as graphs and the
' confidence ellipses of two coefficients, each frozen and saved as 4 x 3
' inches at 72 dots per inch, and MAKESYSTEM of an unestimated VAR.
' Expected coefficients (statsmodels 0.13.5, /usr/bin/python3):
'   x = numpy.loadtxt('var_macro_data.txt')
'   p = statsmodels.tsa.api.VAR(x).fit(2, trend='c').params
'   the rows 1..6 then 0 of each column: equation Y1
'   -0.2794347358729541 0.6750157517484698 0.033219450793933424
'   0.0082210849126136 0.2904576281291942 -0.00732090753243256
'   0.15269723529157206, and of Y3 the last -2.3902520885278293.
%tmp = @temppath
wfcreate(wf=v) u 202
read ../estimation/var_macro_data.txt y1 y2 y3
var v
output(t) {%tmp}/estimate
v.ls 1 2 y1 y2 y3 @ c
output off
v.makesystem(bylag, n=vs)
output(t) {%tmp}/estimate
vs.ls
output off
vector b = vs.@coefs
for !i = 1 to 7
  !b = b(!i)
  shell echo {!b}
next
!b = b(21)
shell echo {!b}
freeze(ge) vs.endog(g)
ge.save(t=png, d=72, w=4, h=3) var_makesystem_endog
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" var_makesystem_endog.png | grep -E "width|height"
freeze(gl) vs.ellipse c(2), c(5)
gl.save(t=png, d=72, w=4, h=3) var_makesystem_ellipse
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" var_makesystem_ellipse.png | grep -E "width|height"
shell rm -f var_makesystem_endog.png var_makesystem_ellipse.png
var u
u.makesystem
