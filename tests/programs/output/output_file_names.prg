' OUTPUT(T) takes a quoted file name whole, blanks and all, and keeps its
' letters as typed; the next line runs as usual. A percent sign that names
' no variable stays as typed in a file name too.
shell rm -rf /tmp/ostrel-output-names && mkdir -p /tmp/ostrel-output-names
cd /tmp/ostrel-output-names
wfcreate u 2
series x = 1
output(t) "My Results"
print x
output off
output(t) /tmp/ostrel-output-names/Mixed%20Case
print x
output off
wfsave Plan%2b
shell ls -1
shell rm -rf /tmp/ostrel-output-names
