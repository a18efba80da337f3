' COPY onto names that are taken: by default and with O the copy
' overwrites (a series of the same kind takes the values in place), with
' M the copy's values are merged in where they are not NA, and with P
' nothing that exists is replaced; C and RESID never match a pattern.
' A copy of a formula series keeps the formula: it follows its source.
' Expected: merge of new (1, NA, 3, NA) into old (9, 9, 9, 9) is 1, 9, 3, 9.
%tmp = @temppath
%dir = %tmp + "/prg-modes"
shell mkdir {%dir}
wfcreate(wf=w1) u 4
vector(4) nv
nv(1) = 1
nv(2) = na
nv(3) = 3
nv(4) = na
mtos(nv, xnew)
vector(4) ov
ov.fill 9, 9, 9, 9
mtos(ov, old1)
mtos(ov, old2)
mtos(ov, old3)
copy(m) xnew old1
copy(p) xnew old2
copy xnew old3
write(nonames) {%dir}/modes.txt old1 old2 old3
shell cat {%dir}/modes.txt
copy(o) x* y*
write {%dir}/pattern.txt ynew
shell cat {%dir}/pattern.txt
frml f = old1 * 10
copy f fcopy
ov.fill 1, 1, 1, 1
mtos(ov, old1)
stom(fcopy, fm)
!f = fm(2)
shell echo {!f}
