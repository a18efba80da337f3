' The predecessor product's files by command: a quarterly page saved as a
' Macintosh workfile (".mac") and as a header and data pair (".wf" with
' its ".H"), each opened again as a workfile of that page. Single
' precision and the binary format of the pair keep seven digits; NA stays
' NA; the sample comes back.
' Expected values: python3 -c "import numpy as np; print(float(np.float32(1/3)), (1+int((4/3-1)*2**23)/2**23)/4, [k*1.5 for k in (1,2)])"
' (the binary format of the pair truncates its 23-bit mantissa).
wfcreate(wf=old) q 1990q2 1992q1
vector(8) v
for !i = 1 to 8
  v(!i) = !i * 1.5
next
v(5) = na
mtos(v, x)
smpl 1990q3 1991q4
x(8) = 1/3
for %file wf_predecessor.mac wf_predecessor.wf
  wfsave {%file}
next
wfclose
for %file wf_predecessor.mac wf_predecessor.wf
  wfopen {%file}
  !n = @obssmpl
  smpl @all
  stom(x, w)
  !a = w(1)
  !b = w(2)
  !c = w(8)
  !d = @isna(w(5))
  !e = @obs(w)
  shell echo {%file}: {!n} in the sample, {!e} values {!a} {!b} {!c} {!d}
  wfclose
next
shell rm -f wf_predecessor.*
