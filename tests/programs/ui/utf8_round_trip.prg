' A text typed in a UTF-8 program comes back as the same UTF-8 bytes from
' SHELL, from WRITE's file, from a table saved as text and CSV, and in the
' alpha series' spreadsheet.
%tmp = @temppath
shell mkdir {%tmp}/utf8
wfcreate u 2
%s = "Grüße"
shell echo {%s}
alpha a = %s
write(t=txt) {%tmp}/utf8/a.txt a
shell cat {%tmp}/utf8/a.txt
table(1,1) t
t(1,1) = %s
t.save(t=csv) {%tmp}/utf8/t
shell cat {%tmp}/utf8/t.csv
show a
