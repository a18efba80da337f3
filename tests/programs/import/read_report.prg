' READ(REPORT) opens the READ.LOG text window with what the read was asked
' to do and how the text was cut; DEBUG adds a line for every cell, and
' DROPSTRINGS a line for every text left out.
shell rm -rf /tmp/ostrel-import-report && mkdir -p /tmp/ostrel-import-report
shell printf "a;b\n1;x\n;3\n" > /tmp/ostrel-import-report/r.txt
wfcreate u 3
read(report, debug, d=c, custom=;, na=-) /tmp/ostrel-import-report/r.txt 2
read(report, dropstrings, skiprow=1, nonames, custom=;) /tmp/ostrel-import-report/r.txt p q
write(d=s) /tmp/ostrel-import-report/pq.txt p q
shell cat /tmp/ostrel-import-report/pq.txt
shell rm -rf /tmp/ostrel-import-report
