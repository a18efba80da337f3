' mask: (\slimit|fixedwidth)=[0-9.e+]+
' A spool saved in a workfile (record 107) read field by field by the
' independent struct reader of tools/wf1_dump.py, then opened again and
' saved anew: the same member order, names, display names, comment lines,
' indents, shown flags and settings come back.
' Expected values: the settings given below (VERTSPACING 0.4 is 4 tenths,
' TOPMARGIN 0.5 is 5, HORIZINDENT 0.3 is 3, VERTINDENT 0.25 truncates to
' 2, a 5-inch table limit is 50 tenths; the limit scales and the fixed
' graph width follow the measured table font and are masked; flags 0x116 with TITLES 0x20 and
' COMMENTS 0x800 set and TREE 0x2 cleared is 0x934).
wfcreate u 3
table(2,3) t1
t1(1,1) = "a"
table(1,1) t2
spool sp2
sp2.append t1 t2
spool sp1
sp1.append t1 t2 sp2
sp1.comment t1 "line one\nline two"
sp1.displayname t2 "Second table"
sp1.vertindent t2 0.25
sp1.horizindent 1 0.3
sp1.options titles comments -tree
sp1.tablemode(type=variablelimit) 5
sp1.vertspacing 0.4
sp1.topmargin 0.5
%dir = @runpath
wfsave {%dir}/spool_record_file
shell python3 "$(readlink /proc/$PPID/cwd)/../../../tools/wf1_dump.py" spool_record_file.wf1 | grep -v "^object [&CR]"
wfclose
wfopen {%dir}/spool_record_file
!n = sp1.@count
!t = sp1.@totalcount
%a = sp1.@objname(2)
shell echo {!n} {!t} {%a}
wfsave {%dir}/spool_record_again
shell python3 "$(readlink /proc/$PPID/cwd)/../../../tools/wf1_dump.py" spool_record_file.wf1 > spool_record_1.txt
shell python3 "$(readlink /proc/$PPID/cwd)/../../../tools/wf1_dump.py" spool_record_again.wf1 > spool_record_2.txt
shell cmp spool_record_1.txt spool_record_2.txt && echo same
shell rm -f spool_record_file.wf1 spool_record_again.wf1 spool_record_1.txt spool_record_2.txt
