' interrupt: 3
' mask: "[^"]*"
' mask: line \d+
' Ctrl-C while a loop of plain statements runs: the program asks for
' events only every few lines, yet the break still ends it (at whichever
' line of the loop was running) and the line after the loop never runs.
!s = 0
for !i = 1 to 1000000000
  !s = !s + !i * 0.5
  !t = !s - !i
next
shell echo never
