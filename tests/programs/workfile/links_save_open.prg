' A workfile with links saves and opens again: the links come back with
' their specifications, compute their values from the pages read with
' them, follow a source changed after the open, and are saved again as
' links (record type 67, which the independent dumper lists), while a link
' broken by UNLINK is saved as an ordinary series (SHELL runs in the
' working folder, where the files are; the dumper is found from ostrel's
' own folder, the program's).
' Expected values:
'   python3 -c "x=list(range(1,9)); print([sum(x[0:4]), sum(x[4:8])], [sum(x[0:4])/4, sum(x[4:8])/4])"
'   python3 -c "x=[1,2,3,4,5,6,7,80]; print([sum(x[0:4]), sum(x[4:8])])"
'   Rscript -e 'tapply(c(10,20,30), c(1,2,1), sum)[c("1","2")]'
wfcreate(wf=wf_links, page=q) q 2000q1 2001q4
vector(8) v
for !i = 1 to 8
  v(!i) = !i
next
mtos(v, x)
pagecreate(page=a) a 2000 2001
link xs.linkto(c=s) q::x
link xm.linkto q::x
vector(2) ids
ids(1) = 1
ids(2) = 2
mtos(ids, id)
pagecreate(page=u) u 3
vector(3) uid
uid(1) = 1
uid(2) = 2
uid(3) = 1
mtos(uid, id)
vector(3) uv
uv(1) = 10
uv(2) = 20
uv(3) = 30
mtos(uv, amount)
pageselect a
link total.linkto(c=sum) u::amount id id
link broken.linkto q::x
unlink broken
wfsave wf_links
wfclose
wfopen wf_links
pageselect a
write(nonames) wf_links_a.txt xs xm total broken
shell cat wf_links_a.txt
pageselect q
v(8) = 80
mtos(v, x)
pageselect a
write(nonames) wf_links_a.txt xs
shell cat wf_links_a.txt
wfsave wf_links
shell python3 "$(readlink /proc/$PPID/cwd)/../../../tools/wf1_dump.py" wf_links.wf1 | grep -E "object (XS|XM|TOTAL|BROKEN) "
shell rm -f wf_links.* wf_links_a.txt
