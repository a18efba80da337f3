' PAGE::NAME in statements: control variables, scalar, vector and matrix
' declarations read a series of another page of the workfile through its
' link by date (the quarterly values averaged to years), in functions, in
' arithmetic, as an element, through a string variable's name and in IF
' and FOR statements; the value follows a change of the source. A named
' link reads the same way in arithmetic and @CONVERT. A page that does not
' exist leaves the name undefined.
' Expected values:
'   python3 -c "x=list(range(1,9)); a=[sum(x[0:4])/4, sum(x[4:8])/4]; print(sum(a)/2, sum(a), a[1], sum(2*v+1 for v in a)/2, -sum(a)/2)"
'   python3 -c "x=[101]+list(range(2,9)); a=[sum(x[0:4])/4, sum(x[4:8])/4]; print(sum(a)/2, sum(2*v for v in a)/2, a[0])"
wfcreate(wf=w1, page=q) q 2000q1 2001q4
series x = @trend + 1
pagecreate(page=a) a 2000 2001
!m = @mean(q::x)
scalar s = @sum(q::x)
!s = s
!e = q::x(2)
!d = @mean(q::x * 2 + 1)
!n = @mean(-q::x)
shell echo {!m} {!s} {!e} {!d} {!n}
vector v = @convert(q::x)
matrix mm = @convert(q::x)
!v2 = v(2)
!r = @rows(mm)
%p = "q"
!p = @mean({%p}::x)
shell echo {!v2} {!r} {!p}
if @mean(q::x) > 4 then
  shell echo above
endif
for !i = 1 to @obs(q::x)
  shell echo observation {!i}
next
pageselect q
x(1) = 101
pageselect a
!m = @mean(q::x)
link lk
lk.linkto q::x
!l = @mean(lk * 2)
vector w = @convert(lk)
!w1 = w(1)
shell echo {!m} {!l} {!w1}
!bad = @mean(zz::x)
