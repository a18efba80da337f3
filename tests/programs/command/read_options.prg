' The options of READ and WRITE: NA= names the text that stands for a
' missing value both ways, SKIPROW= skips the first rows of the file, the
' observations the file does not reach are NA, and a negative skip is
' refused.
!r = @floor(@runif(0, 1) * 1000000)
%dir = "/tmp/ostrel-prg-read-" + @str(!r)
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
shell rm -r {%dir}
read(skiprow=-1) nothere.txt y
