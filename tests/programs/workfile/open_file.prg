' OPEN opens a workfile file as WFOPEN does; WFSTATS of it, OPEN of a
' program file (its window) and of a database say they are not available
' yet, each logged while the program goes on.
' Expected values: the value stored (4).
wfcreate(wf=opened) u 3
series x = 4
%dir = @runpath
wfsave {%dir}/open_file_workfile
wfclose
open {%dir}/open_file_workfile.wf1
!v = x(2)
shell echo {!v}
shell rm -f {%dir}/open_file_workfile.wf1
run(5) open_file_body.txt
