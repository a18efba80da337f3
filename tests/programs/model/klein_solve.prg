' tolerance: 1e-9
' Klein's model I (gretl's klein.gdt, in klein_data.txt: C as CN, P, Wp, I,
' K, X, Wg, G, T for 1919-1941): the three behavioural equations by least
' squares over 1921-1941, linked into a model with the four identities and
' solved over 1932-1939. Expected values are gretl 2022c's, from its
' kleinsim.inp with "estimate Klein1 method=ols": the columns C I Wp P W X K
' of "fcast 1932 1939 --dynamic" (the baseline solve, series *_0), of
' "fcast 1932 1939 --static" (D=S) and of F1 - F0 after "Wg = Wgsave +
' ((t > obsnum(1932))? 0.5 : 0)" (Scenario 1 overriding WG with WG + 0.5
' from 1933, series *_1 less *_0).
%tmp = @temppath
wfcreate(wf=klein) a 1919 1941
read klein_data.txt cn p wp i k x wg g t
series w = wp + wg
series a = @trend - 12
smpl 1921 1941
output(t) {%tmp}/klein-estimates
equation eqc.ls cn c p p(-1) w
equation eqi.ls i c p p(-1) k(-1)
equation eqwp.ls wp c x x(-1) a
output off
shell rm -f {%tmp}/klein-estimates.txt
model klein
klein.append :eqc
klein.append :eqi
klein.append :eqwp
klein.append @identity p = x - t - wp
klein.append @identity w = wp + wg
klein.append @identity x = cn + i + g
klein.append @identity k = k(-1) + i
smpl 1932 1939
klein.solve(d=d, g=n, z=n)
group dyn cn_0 i_0 wp_0 p_0 w_0 x_0 k_0
stom(dyn, md)
for !r = 1 to 8
  !c1 = md(!r,1)
  !c2 = md(!r,2)
  !c3 = md(!r,3)
  !c4 = md(!r,4)
  !c5 = md(!r,5)
  !c6 = md(!r,6)
  !c7 = md(!r,7)
  shell echo {!c1} {!c2} {!c3} {!c4} {!c5} {!c6} {!c7}
next
' Gauss-Seidel and Newton give the same last year as Broyden (gretl's row).
klein.solve(d=d, g=n, z=n, o=g, c=1e-12)
stom(dyn, mg)
klein.solve(d=d, g=n, z=n, o=n, c=1e-12)
stom(dyn, mn)
!c1 = mg(8,1)
!c2 = mg(8,7)
!c3 = mn(8,1)
!c4 = mn(8,7)
shell echo {!c1} {!c2} {!c3} {!c4}
klein.solve(d=s, g=n, z=n, o=b)
stom(dyn, ms)
for !r = 1 to 8
  !c1 = ms(!r,1)
  !c2 = ms(!r,2)
  !c3 = ms(!r,3)
  !c4 = ms(!r,4)
  !c5 = ms(!r,5)
  !c6 = ms(!r,6)
  !c7 = ms(!r,7)
  shell echo {!c1} {!c2} {!c3} {!c4} {!c5} {!c6} {!c7}
next
klein.solve(d=d, g=n, z=n)
smpl @all
series wg_1 = wg + 0.5 * (@trend > 13)
smpl 1932 1939
klein.scenario "Scenario 1"
klein.override wg
klein.solve(d=d, g=n, z=n)
group alt cn_1 i_1 wp_1 p_1 w_1 x_1 k_1
stom(alt, malt)
matrix fd = malt - md
for !r = 1 to 8
  !c1 = fd(!r,1)
  !c2 = fd(!r,2)
  !c3 = fd(!r,3)
  !c4 = fd(!r,4)
  !c5 = fd(!r,5)
  !c6 = fd(!r,6)
  !c7 = fd(!r,7)
  shell echo {!c1} {!c2} {!c3} {!c4} {!c5} {!c6} {!c7}
next
' The blocks: one simultaneous block of the six equations CN, I, WP, P, W
' and X, then K alone (scipy 1.10 connected_components(connection=
' "strong") of the equations' same-period incidence).
shell rm -f {%tmp}/klein-block.txt
output(t) {%tmp}/klein-block
print klein.block
output off
shell tr -d "\r" < {%tmp}/klein-block.txt | grep -E "^Number of"
shell tr -d "\r" < {%tmp}/klein-block.txt | grep -oE "^Block [0-9]+: [0-9]+ [A-Za-z]+"
shell rm -f {%tmp}/klein-block.txt
' The residuals of the linked fits: R 4.2 resid() of lm(cn ~ p + p1 + w),
' lm(i ~ p + p1 + k1), lm(wp ~ x + x1 + a) over 1921-1941.
klein.scenario actuals
smpl 1921 1941
klein.makeresids
group res cn_r i_r wp_r
stom(res, mr)
for !r = 1 to 21
  !c1 = mr(!r,1)
  !c2 = mr(!r,2)
  !c3 = mr(!r,3)
  shell echo {!c1} {!c2} {!c3}
next
