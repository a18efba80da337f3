' OUTPUT over a file that exists: the first print (here the echo of the
' next program line) replaces what the file held, and the file holds the
' new output alone once OUTPUT is off.
%tmp = @temppath
shell echo earlier line > {%tmp}/over.txt
output(t) {%tmp}/over
shell tr -d "\r" < {%tmp}/over.txt
pon
poff
output off
shell tr -d "\r" < {%tmp}/over.txt
