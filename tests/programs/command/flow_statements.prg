' Flow of control with the statement language: a FOR loop sums 1 to 10
' (55), a WHILE loop halves 64 six times, a subroutine adds 10 to the
' variable passed to it, IF picks a branch, a string FOR appends words, and
' the division by zero at the end shows the values reached.
!s = 0
for !i = 1 to 10
  !s = !s + !i
next
!h = 64
!n = 0
while !h > 1
  !h = !h / 2
  !n = !n + 1
wend
subroutine addten(scalar !x)
  !x = !x + 10
endsub
call addten(!s)
if !s = 65 and !n = 6 then
  %r = "yes"
else
  %r = "no"
endif
for %w a b c
  %r = %r + %w
next
!z = !s + !n + 1 / (%r = "maybe")
