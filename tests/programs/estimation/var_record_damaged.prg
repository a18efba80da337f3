' A saved VAR whose sizes, one byte each, are damaged while its matrices
' still hold three equations of seven coefficients: the equation count
' raised to 9, the coefficient count to 70, the sample line count to 60.
' WFOPEN refuses the record as damaged, naming the VAR and the file, and
' the output view that once trusted those sizes over the matrices is never
' reached with them; the sound copy opens and shows its output.
%tmp = @temppath
wfcreate(wf=v) u 202
read var_macro_data.txt y1 y2 y3
output(t) {%tmp}/var-damaged
var vv.ls 1 2 y1 y2 y3 @ c
output off
wfsave {%tmp}/var-damaged.wf1
wfclose
' The last four 16-bit sizes of the prefix (ncoef 7, sample lines 3, neq
' 3, estimated 1) and nobs 200 follow each other; each copy damages one.
shell python3 -c "import sys; p = sys.argv[1]; b = open(p, 'rb').read(); i = b.find(bytes([7, 0, 3, 0, 3, 0, 1, 0, 200, 0, 0, 0])); assert i > 0; [open(p[:-4] + '-' + n + '.wf1', 'wb').write(b[:i + k] + bytes([v]) + b[i + k + 1:]) for n, k, v in (('neq', 4, 9), ('ncoef', 0, 70), ('lines', 2, 60))]" {%tmp}/var-damaged.wf1
' A workfile without VV is open while the damaged copies are refused.
wfcreate(wf=other) u 10
run(10) var_record_damaged_body.txt
