' tolerance: 1e-6
' X12 through the x12a program on the series of x11_runs.prg (trend
' 100 + 0.5 t, fixed pattern; values by construction: May factor 1.10 or
' +5, 1999M05 trend 156): the four saved tables D10, D11, D12, D13 become
' B_SF, B_SA, B_TC and B_IR; by default only X_SA is made; the additive
' mode on the additive series. A table the program does not make (D16)
' leaves its series NA over the sample. A quarterly series starting in
' 1990Q3 runs as well (its factors for the third and second quarters are
' 1.04 and 0.94).
wfcreate m 1990m01 2009m12
series pat = -3*@seas(1) + @seas(2) + 4*@seas(3) - 2*@seas(4) + 5*@seas(5) - @seas(6) + 2*@seas(7) - 6*@seas(8) + 3*@seas(9) - 4*@seas(11) + @seas(12)
series x = (100 + 0.5*@trend) * (1 + 0.02*pat)
series xa = 100 + 0.5*@trend + pat
x.x12(save="d10 d11 d12 d13") b
x.x12
xa.x12(mode=a, save="d10 d11") a
x.x12(save="d11 d16") d
vector(8) v
v(1) = @elem(b_sf, "1999m05")
v(2) = @elem(b_sa, "1999m05")
v(3) = @elem(b_tc, "1999m05")
v(4) = @elem(b_ir, "1999m05")
v(5) = @elem(x_sa, "1999m05")
v(6) = @elem(a_sf, "1999m05")
v(7) = @elem(a_sa, "1999m05")
v(8) = @elem(d_d16, "1999m05")
show v
wfcreate q 1990q3 2005q4
series pat = 2*@seas(1) - 3*@seas(2) + 2*@seas(3) - @seas(4)
series y = (100 + 0.5*@trend) * (1 + 0.02*pat)
y.x12(save="d10") q
vector(2) w
w(1) = @elem(q_sf, "1998q3")
w(2) = @elem(q_sf, "1998q2")
show w
