' A program stops at its first error (the error limit is 1 by default);
' the message names the line, upper case, and the lines after it never run.
' A line ending in " _" continues on the next.
eq1.ls _
y c x
never reached
