' Calls that change pages: a LOCAL subroutine has objects of its own on
' every page it visits, all gone when it returns (the names are free again
' on both pages), and a subroutine that returns on another page leaves no
' parameter name behind on the page it began on.
' Values by hand: X = 5 + 1 at three observations sums to 18; THERE = 3 at
' two observations sums to 6; X = 2 at three observations sums to 6.
wfcreate(wf=w1, page=one) u 3
series x = 1
pagecreate(page=two) u 2
pageselect one
subroutine local hop(series y)
  series own = 5
  pageselect two
  series there = 2
  pageselect one
  y = own + 1
endsub
subroutine away(series y)
  y = 2
  pageselect two
endsub
call hop(x)
!s = @sum(x)
shell echo {!s}
pageselect two
series there = 3
!t = @sum(there)
shell echo {!t}
pageselect one
series own = 4
call away(x)
pageselect one
!s = @sum(x)
shell echo {!s}
!y = @sum(y)
