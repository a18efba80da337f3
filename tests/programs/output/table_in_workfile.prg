' A table saved in a workfile comes back with its cells when the workfile
' is opened again: a text cell and a number cell.
' Expected values: the texts and numbers written (python3 -c "print(2.5 * 4)").
wfcreate u 3
table(2,3) t
t(1,1) = "kept"
t(2,3) = 2.5 * 4
%dir = @runpath
wfsave {%dir}/table_in_workfile_file
wfclose
wfopen {%dir}/table_in_workfile_file
%a = t(1,1)
%b = t(2,3)
shell echo {%a} {%b}
shell rm -f {%dir}/table_in_workfile_file.wf1 {%dir}/table_in_workfile_file.~f1
