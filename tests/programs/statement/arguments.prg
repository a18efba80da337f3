' args: 5 alpha
' %0 and %1 hold the program's arguments: the text 5 minus 5 is 0 and %1
' equals "alpha", so !a is 0 and the division stops the program.
!a = (%0 - 5) + (%1 <> "alpha")
!b = 1 / !a
