' READ(REPORT) opens the READ.LOG text window with what the read was asked
' to do and how the text was cut; DEBUG adds a line for every cell, and
' DROPSTRINGS a line for every text left out.
%tmp = @temppath
shell mkdir {%tmp}/import-report
shell printf "a;b\n1;x\n;3\n" > {%tmp}/import-report/r.txt
wfcreate u 3
read(report, debug, d=c, custom=;, na=-) {%tmp}/import-report/r.txt 2
read(report, dropstrings, skiprow=1, nonames, custom=;) {%tmp}/import-report/r.txt p q
write(d=s) {%tmp}/import-report/pq.txt p q
shell cat {%tmp}/import-report/pq.txt
