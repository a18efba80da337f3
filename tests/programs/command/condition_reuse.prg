' IF and WHILE conditions are read once where their text cannot change,
' and anew where it can: a condition with braces follows its substituted
' text on each pass, a subroutine's condition follows the parameter of each
' call, and a WHILE condition sees the variables its body changes.
' Expected lines worked by hand: the FOR takes the values of !a, !b and !a
' when it starts (5, 0, 5), so the second pass is under 1.5; the calls
' print 1 and then 0; the WHILE counts 1, 2, 4, 8, 16 and stops.
!a = 5
!b = 0
for %v !a !b !a
  if {%v} > 1.5 then
    shell echo {%v} over
  else
    shell echo {%v} under
  endif
  !b = 9
next
subroutine check(scalar !p)
  if !p > 3 then
    shell echo 1
  else
    shell echo 0
  endif
endsub
call check(4)
call check(2)
!n = 1
while !n < 20
  shell echo {!n}
  !n = !n * 2
wend
