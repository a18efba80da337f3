' loops, conditions and subroutines
!n = 3
for !i = 1 to !n step 2
  if !i > 1 and !n <> 4 then
    %s = "odd " + @str(!i)
  else
    exitloop
  endif
next
while !n > 0
  !n = !n - 1
wend
call show(2, "text")
goto done
done:
subroutine show(scalar k, string %t)
  scalar local = k ^ 2 ^ 2
  return
endsub
