' OUTPUT(T) takes a quoted file name whole, blanks and all, and keeps its
' letters as typed; the next line runs as usual. A percent sign that names
' no variable stays as typed in a file name too.
%tmp = @temppath
shell mkdir {%tmp}/output-names
cd {%tmp}/output-names
wfcreate u 2
series x = 1
output(t) "My Results"
print x
output off
output(t) {%tmp}/output-names/Mixed%20Case
print x
output off
wfsave Plan%2b
shell ls -1
