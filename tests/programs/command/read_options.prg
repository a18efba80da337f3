' The options of READ and WRITE: NA= names the text that stands for a
' missing value both ways, SKIPROW= skips the first rows of the file, the
' observations the file does not reach are NA, T writes and reads series
' as rows (names first), and a negative skip is refused (before the file is
' read).
%tmp = @temppath
%dir = %tmp + "/prg-read"
shell mkdir {%dir}
wfcreate(wf=w1) u 3
vector(3) v
v.fill 1, 0, 3
v(2) = na
mtos(v, x)
write(na=., nonames) {%dir}/x.txt x
shell cat {%dir}/x.txt
read(na=., skiprow=1) {%dir}/x.txt y
write(nonames) {%dir}/y.txt y
shell cat {%dir}/y.txt
v.fill 4, 5, 6
mtos(v, z)
write(t) {%dir}/rows.txt x z
shell cat {%dir}/rows.txt
read(t) {%dir}/rows.txt a b
write(nonames) {%dir}/back.txt a b
shell cat {%dir}/back.txt
shell echo 1 > {%dir}/one.txt
cd {%dir}
read(skiprow=-1) one.txt y
cd {%tmp}
