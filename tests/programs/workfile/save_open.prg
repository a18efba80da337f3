' A workfile made, filled, saved, closed and opened again by command, in
' each series storage: "2" double precision, "1" single precision, "C"
' compressed, each save made from the workfile the last one opened. The
' values come back (single precision keeps seven digits, so 0.1 reads as
' 0.1), NA stays NA, the page sample and the objects of every kind return,
' the workfile is named by its file, and the independent dumper lists what
' the file holds (SHELL runs in the working folder, where the files are;
' the dumper is found from ostrel's own folder, the program's).
' Expected values: python3 -c "import numpy as np; v=np.arange(1,9)/10; v[2]=np.nan; print(v[0], v[1], v[3], v[7])"
wfcreate(wf=w1) q 1990q1 1991q4
vector(8) v
for !i = 1 to 8
  v(!i) = !i / 10
next
v(3) = na
mtos(v, x)
alpha names
matrix(2,3) m
m(1,2) = 2.5
m(2,3) = -1e-300
scalar s = 42.25
sample sub 1990q3 1991q2
smpl 1990q2 1991q4
for %storage 2 1 c
  wfsave({%storage}) wf_save_open_{%storage}
  wfclose
  wfopen wf_save_open_{%storage}
  wfselect wf_save_open_{%storage}
  !n = @obssmpl
  smpl @all
  stom(x, w)
  !a = w(1)
  !b = w(2)
  !c = w(4)
  !d = w(8)
  !e = @isna(w(3))
  !f = m(1,2)
  !g = m(2,3)
  !h = s
  shell echo {%storage}: {!n} obs in the sample, {!a} {!b} {!c} {!d} {!e} {!f} {!g} {!h}
  shell python3 "$(readlink /proc/$PPID/cwd)/../../../tools/wf1_dump.py" wf_save_open_{%storage}.wf1
  smpl 1990q2 1991q4
next
shell rm -f wf_save_open_*
