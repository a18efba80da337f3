' A save over a saved workfile keeps the earlier file under its backup
' name (NAME.~f1), and the backup opens as a workfile: of a series saved
' as 1, 2, 3 and then as 10, 20, 30, the workfile holds the second and the
' backup the first.
' Expected values: the values the program gives the series.
wfcreate(wf=kept) u 3
series x = @trend + 1
wfsave backup_open_kept
x = 10 * x
wfsave backup_open_kept
wfclose
wfopen backup_open_kept.~f1
!a = x(1)
!b = x(3)
shell echo {!a} {!b}
wfclose
wfopen backup_open_kept.wf1
!a = x(1)
!b = x(3)
shell echo {!a} {!b}
wfclose
shell rm -f backup_open_kept.wf1 backup_open_kept.~f1
