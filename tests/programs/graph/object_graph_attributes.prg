' The graph settings that graph views give a series and a group are saved
' with them: the independent struct reader of tools/wf1_dump.py finds a
' record 78 attached to X and G (none to Y, which showed no graph) after a
' save, and again after the workfile is opened and saved anew, with the
' frame of 3 by 4 inches the views gave them (300 by 400 hundredths). The
' views are frozen here, as a program shows none.
%tmp = @temppath
%file = %tmp + "/object-attributes.wf1"
wfcreate q 2000q1 2004q4
series x = @trend
series y = 2 * @trend
group g x y
freeze(xgraph) x.line
freeze(ggraph) g.bar
wfsave {%file}
shell python3 ../../../tools/wf1_dump.py {%file} | grep -E "object (X|Y|G) "
wfclose
wfopen {%file}
wfsave {%file}
shell python3 ../../../tools/wf1_dump.py {%file} | grep -E "object (X|Y|G) "
