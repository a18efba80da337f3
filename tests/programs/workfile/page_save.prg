' PAGESAVE writes the current page alone: of a workfile of an annual and a
' quarterly page, the file holds the quarterly page, which WFOPEN brings
' back as a workfile of one page with its series.
' Expected values: python3 -c "print([k*k for k in range(1,5)])"
wfcreate(wf=two, page=years) a 2001 2004
pagecreate(page=quarters) q 2001q1 2001q4
vector(4) v
for !i = 1 to 4
  v(!i) = !i * !i
next
mtos(v, sq)
pagesave wf_page_save
wfclose
wfopen wf_page_save
stom(sq, w)
!a = w(1)
!b = w(4)
shell echo {!a} {!b}
shell python3 "$(readlink /proc/$PPID/cwd)/../../../tools/wf1_dump.py" wf_page_save.wf1
shell rm -f wf_page_save.*
