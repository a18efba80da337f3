' A loop line that names its target through braces reads its statement
' anew whenever the substituted text changes, and keeps it while it does
' not: the target alternates between two scalars, then the same line adds
' 1 to a scalar and to a series (which makes it a formula over the
' sample). Expected: a = 1 + 2 + 1, b = 3 + 4, the series sums to 5 * 1.
wfcreate u 5
scalar a = 0
scalar b = 0
for !i = 1 to 4
  if !i > 2 then
    %t = "b"
  else
    %t = "a"
  endif
  {%t} = {%t} + !i
next
series s = 0
for %n a s
  {%n} = {%n} + 1
next
!a = a
!b = b
!total = @sum(s)
shell echo {!a} {!b} {!total}
