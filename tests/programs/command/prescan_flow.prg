' The pre-scan reads the whole program before any line runs: flow of
' control is not built yet, so the FOR stops the run before the LS above it.
ls y c x
for !i = 1 to 3
  smpl 1 !i
next
