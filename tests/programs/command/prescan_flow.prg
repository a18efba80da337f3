' The pre-scan links every flow statement before any line runs: a NEXT
' whose FOR is missing stops the run before the LS above it.
ls y c x
smpl 1 3
next
