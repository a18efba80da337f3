' tolerance: 1e-6
' X11 through the x11ss program on a monthly series made of the trend
' 100 + 0.5 t (t = 0 in 1990M01) and a fixed seasonal pattern, ratios
' 1 + 0.02 c and differences c with c = -3 1 4 -2 5 -1 2 -6 3 0 -4 1 for
' January to December: the factors are the pattern and the adjusted series
' the trend away from the ends (expected values by construction: May has
' c = 5, August c = -6; 1999M05 is t = 112, trend 156). A run over
' 1990M01-2008M12 gives the factor series the year-ahead factors of 2009
' (a fixed pattern repeats; within 1e-4, as the last year's factors feel
' the end filters). Mode R reads the last run's files again, with the
' adjusted series NA after that run's sample.
wfcreate m 1990m01 2009m12
series pat = -3*@seas(1) + @seas(2) + 4*@seas(3) - 2*@seas(4) + 5*@seas(5) - @seas(6) + 2*@seas(7) - 6*@seas(8) + 3*@seas(9) - 4*@seas(11) + @seas(12)
series x = (100 + 0.5*@trend) * (1 + 0.02*pat)
series xa = 100 + 0.5*@trend + pat
x.x11(m) xsa xsf
xa.x11(a) xasa xasf
vector(9) v
v(1) = @elem(xsf, "1999m05")
v(2) = @elem(xsf, "2000m08")
v(3) = @elem(xsa, "1999m05")
v(4) = @elem(xasf, "1999m05")
v(5) = @elem(xasa, "1999m05")
smpl 1990m01 2008m12
x.x11(m) ysa ysf
v(6) = @abs(@elem(ysf, "2009m05") - 1.10) < 1e-4
v(7) = @abs(@elem(ysf, "2009m08") - 0.88) < 1e-4
x.x11(m, r) rsa
v(8) = @elem(rsa, "1999m05")
smpl @all
v(9) = @elem(rsa, "2009m05")
show v
