' stdin
' mask: Date: [0-9/]+ +Time: [0-9:]+
' The command window read from a pipe, as a user's first session goes: a
' workfile made, a series shown, the workfile's statistics shown, EXIT. The
' statistics window shows the untitled workfile itself, which belongs to the
' list of open workfiles and not to the window: closing the windows at EXIT
' deletes nothing, so the series' window closes after it over a series that
' is still there, and the program ends with status 0 (from a pipe nothing
' is asked and nothing saved, and standard error says so). The counts are
' the page's own: X and RESID of 4 observations each, and C of 751 elements.
wfcreate q 1950q1 1950q4
series x=1
show x
wfstats
exit
