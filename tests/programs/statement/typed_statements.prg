' stdin
' Statement lines typed one by one, each showing its own message: the
' power groups from the left (2^3^2 - 64 is 0), unbalanced parentheses,
' overflow, an unassigned control variable, texts that cannot be
' multiplied, a declaration without a workfile, assignments to names
' nothing declares, a statistic of a number and an open quote.
!i = 2^3^2
!j = 1/(2^3^2 - 64)
!x = (1+2
!x = 1 + 2)
!k = 1e300*1e300
!k = !never + 1
%s = "a" * "b"
matrix(2,2) m
y = 1
frobnicate x
= 1 + 2
!k = @sum(1)
%s = "open
