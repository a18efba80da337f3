' A subroutine's statements are read once per call and kept for the passes
' of that call: each call sees its own parameters, the object its braces
' name, and (LOCAL) its own variables, also when it calls itself inside its
' own loop. Expected lines worked by hand: sum(1) adds 1 * (1 + 2 + 3) and
' adds 1 to A three times, sum(10) the same times ten into B; down(2)
' prints 21, then down(1)'s 11 and 12, then 22 and down(1)'s lines again.
wfcreate u 5
scalar a = 0
scalar b = 0
subroutine sum(scalar !n, string %t)
  !total = 0
  !i = 0
  while !i < 3
    !i = !i + 1
    !total = !total + !n * !i
    {%t} = {%t} + !n
  wend
  shell echo {!n} {!total}
endsub
call sum(1, "a")
call sum(10, "b")
!a = a
!b = b
shell echo {!a} {!b}
subroutine local down(scalar !k)
  for !r = 1 to 2
    !v = !k * 10 + !r
    shell echo {!v}
    if !k > 1 then
      call down(!k - 1)
    endif
  next
endsub
call down(2)
