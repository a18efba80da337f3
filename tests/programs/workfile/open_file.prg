' OPEN opens a workfile file as WFOPEN does, and WFSTATS shows its
' statistics; OPEN of a program file shows it in a program window (its
' text, as written here by SHELL); OPEN of a database opens it as DBOPEN
' does, which never creates one: a missing one is not found (its path,
' which names this folder, is masked).
' Expected values: the value stored (4); the statistics count the series X
' and RESID of 3 observations each and the default coefficient vector C of
' 751 elements (6 + 751 = 757 data points).
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' mask: '[^']*/data\.odb'
wfcreate(wf=opened) u 3
series x = 4
%dir = @runpath
wfsave {%dir}/open_file_workfile
wfclose
open {%dir}/open_file_workfile.wf1
!v = x(2)
shell echo {!v}
shell rm -f {%dir}/open_file_workfile.wf1
shell echo scalar s = 1 > {%dir}/open_file_shown.PRG
shell echo show s >> {%dir}/open_file_shown.PRG
open {%dir}/open_file_shown.PRG
shell rm -f {%dir}/open_file_shown.PRG
run(5) open_file_body.txt
