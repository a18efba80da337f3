' A series of another page of the workfile named by its page (PAGE::NAME)
' in formulas and commands: a series assignment takes the quarterly
' values converted to years (the source's own conversion, the average), a
' formula series follows the source at once when it changes, @MEAN in a
' series assignment reads it, and a group names it as a member whose
' values STOM copies.
' Expected values:
'   python3 -c "x=list(range(1,9)); a=[sum(x[0:4])/4, sum(x[4:8])/4]; print(a, [2*v for v in a])"
'   python3 -c "x=[101]+list(range(2,9)); a=[sum(x[0:4])/4, sum(x[4:8])/4]; print(a, [2*v for v in a], sum(a)/2)"
wfcreate(wf=w1, page=q) q 2000q1 2001q4
series x = @trend + 1
pagecreate(page=a) a 2000 2001
series s = q::x
frml f = q::x * 2
write(nonames) wf_page_qualified.txt s f
shell cat wf_page_qualified.txt
pageselect q
x(1) = 101
pageselect a
write(nonames) wf_page_qualified.txt s f
shell cat wf_page_qualified.txt
shell rm -f wf_page_qualified.txt
series mean = @mean(q::x)
!m = mean(1)
shell echo {!m}
group g q::x
stom(g, m)
!m1 = m(1, 1)
!m2 = m(2, 1)
shell echo {!m1} {!m2}
