' A text typed in a UTF-8 program comes back as the same UTF-8 bytes from
' SHELL, from WRITE's file, from a table saved as text and CSV, and in the
' alpha series' spreadsheet.
shell rm -rf /tmp/ostrel-utf8 && mkdir -p /tmp/ostrel-utf8
wfcreate u 2
%s = "Grüße"
shell echo {%s}
alpha a = %s
write(t=txt) /tmp/ostrel-utf8/a.txt a
shell cat /tmp/ostrel-utf8/a.txt
table(1,1) t
t(1,1) = %s
t.save(t=csv) /tmp/ostrel-utf8/t
shell cat /tmp/ostrel-utf8/t.csv
show a
shell rm -rf /tmp/ostrel-utf8
