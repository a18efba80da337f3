' OUTPUT over a file that exists: the file keeps what it held until the
' first print replaces it, and holds the new output alone once OUTPUT is off.
%tmp = @temppath
shell printf 'earlier line\n' > {%tmp}/over.txt
output(t) {%tmp}/over
shell cat {%tmp}/over.txt
pon
poff
output off
shell tr -d "\r" < {%tmp}/over.txt
