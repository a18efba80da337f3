' SORT(D) of an undated page by X keeps the order of equal keys, WRITE
' puts series as tab-separated columns under a row of names (DATES adds
' the observation labels), READ takes the columns back into new series,
' and READ with a count names the series from the file's first row;
' READ without a file name fails.
' Expected order: Rscript -e 'x<-c(3,1,2,1,3,2); print(order(-x))'  (1 5 3 6 2 4)
%tmp = @temppath
%dir = %tmp + "/prg-sort"
shell mkdir {%dir}
wfcreate(wf=w1) u 6
vector(6) v
v(1) = 3
v(2) = 1
v(3) = 2
v(4) = 1
v(5) = 3
v(6) = 2
mtos(v, x)
vector(6) w
for !i = 1 to 6
  w(!i) = !i
next
mtos(w, idx)
sort(d) x
write(dates) {%dir}/sorted.txt x idx
shell cat {%dir}/sorted.txt
read {%dir}/sorted.txt a b
write(nonames) {%dir}/again.txt b
shell cat {%dir}/again.txt
read {%dir}/sorted.txt 3
stom(idx, back)
!first = back(1)
shell echo {!first}
shell rm -r {%dir}
read
