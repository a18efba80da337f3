' A subroutine's parameters take the caller's values and give them back on
' return: calling it twice doubles 3 twice (12) and appends two marks.
subroutine twice(scalar !v, string %t)
  !v = !v * 2
  %t = %t + "!"
endsub
!a = 3
%b = "hi"
call twice(!a, %b)
call twice(!a, %b)
!z = !a + 1 / (%b = "")
