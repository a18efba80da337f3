' stdin
' Lines typed into the command window, each shown with its own message:
' an estimation without a workfile says so, an unknown
' word is neither defined nor a command, flow of control cannot be typed,
' an object command runs as DO, a declaration without a name as NEW, and
' a line ending in " _" is joined with the next one.
ls(d) y c x
frobnicate x y
endif
eq1.ls y c x
matrix
ls y _
c x
wfdelete old
ls(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21) y
pon
