' A LOCAL subroutine's objects are its own: the scalar and series it makes
' are gone when it returns (the same names can then be declared as
' vectors), it reaches the caller's series through its parameter and the
' page's C, and the program's other objects are not visible inside it.
' Values by hand: Y = 2 * 3 + 5 = 11 at four observations sums to 44, plus
' C(2) = 4 gives 48.
wfcreate u 4
scalar g = 1
series x = 2
subroutine local work(series y)
  scalar inner = 5
  series tmp = y * 3
  y = tmp + inner
  c(2) = 4
  !n = @sum(y) + c(2)
  shell echo {!n}
endsub
subroutine local peek
  !g = g
endsub
call work(x)
!v = @sum(x)
!c = c(2)
shell echo {!v} {!c}
vector(2) inner
vector(2) tmp
call peek
