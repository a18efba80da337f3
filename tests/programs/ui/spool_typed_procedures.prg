' stdin
' A spool's display procedures typed into the command window while its
' window is open: the window shows the spool again on SHOW (a new pane), and
' TABLEMODE and WIDTH rebuild it, filling its zoom box from the pane it shows
' now. A mode that does not exist and a width out of range are errors the
' command window survives. The terminal shows the spool's text each time
' the window shows it (this one is empty).
wfcreate a 1990 2000
spool sp1
show sp1
sp1.tablemode(type=variablelimit)
sp1.width 2
sp1.tablemode(type=fixed)
sp1.width 40
sp1.tablemode(type=variable)
exit
