' A formula series saved and opened again still follows its formula: F = X
' * 2 comes back before X in the file (objects go in name order) and is
' bound once the page holds X, so a new X gives a new F.
' Expected values: python3 -c "print(3 * 2, 10 * 2)"
wfcreate u 3
vector(3) v
v(1) = 1
v(2) = 2
v(3) = 3
mtos(v, x)
frml f = x * 2
wfsave wf_formula_series
wfclose
wfopen wf_formula_series
stom(f, w)
!a = w(3)
v(3) = 10
mtos(v, x)
stom(f, w)
!b = w(3)
shell echo {!a} {!b}
shell rm -f wf_formula_series.*
