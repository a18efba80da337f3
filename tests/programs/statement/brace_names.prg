' A name built of text and brace groups follows on every pass the values
' its groups read: the control variable that numbers it and the string
' variable that names it. Expected by hand: pass k adds k to the scalar
' the groups name, x1, x2, y1 and y2 in turn, so they end at 1, 2, 3, 4.
wfcreate u 5
scalar x1 = 0
scalar x2 = 0
scalar y1 = 0
scalar y2 = 0
%p = "x"
for !k = 1 to 4
  if !k = 3 then
    %p = "y"
  endif
  if !k = 1 or !k = 3 then
    !j = 1
  else
    !j = 2
  endif
  {%p}{!j} = {%p}{!j} + !k
next
!x1 = x1
!x2 = x2
!y1 = y1
!y2 = y2
shell echo {!x1} {!x2} {!y1} {!y2}
