' A VAR saved in a workfile and opened again: the independent dumper reads
' its record's prefix, and the reopened VAR answers with the estimates it
' was saved with (statsmodels: VAR(x).fit(2).llf = -800.53128754853590 and
' sigma_u[2, 2] = 15.677098954746247 with x the three columns of
' var_macro_data.txt).
' tolerance: 1e-12
%tmp = @temppath
%file = %tmp + "/var-record.wf1"
wfcreate(wf=v) u 202
read var_macro_data.txt y1 y2 y3
output(t) {%tmp}/var-record
var v.ls 1 2 y1 y2 y3 @ c
output off
shell rm -f {%tmp}/var-record.txt
wfsave {%file}
shell python3 ../../../tools/wf1_dump.py {%file} | grep "type=10"
wfclose
wfopen {%file}
!l = v.@logl
shell echo {!l}
matrix s = v.@residcov
!s = s(3, 3)
shell echo {!s}
