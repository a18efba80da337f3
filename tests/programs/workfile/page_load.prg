' PAGELOAD adds the pages of a workfile file to the current workfile: a
' file of one quarterly page named QUARTERS joins an annual workfile as a
' second page, which becomes current with its series; loading it again
' gives a second copy under a numbered name; the annual page, selected
' again, has no such series.
' Expected values: python3 -c "print(sum(k * k for k in range(1, 5)))"
wfcreate(wf=source, page=quarters) q 2001q1 2001q4
vector(4) v
for !i = 1 to 4
  v(!i) = !i * !i
next
mtos(v, sq)
wfsave wf_page_load
wfclose
wfcreate(wf=target, page=years) a 2001 2004
pageload wf_page_load
stom(sq, w)
!a = @sum(w)
shell echo {!a}
pageload wf_page_load
pageselect quarters1
pageselect years
shell rm -f wf_page_load.*
stom(sq, w)
