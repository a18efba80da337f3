' A group's own WRITE and READ move its members: G.WRITE writes them with
' their names, G.READ fills them from the file's columns in order (the names
' row of the file is passed over, not used), and a lagged member cannot be
' read into.
%tmp = @temppath
shell mkdir {%tmp}/import-groups
cd {%tmp}/import-groups
wfcreate u 3
series x = @trend
series y = x * x
group g x y
g.write(d=c) g.csv
shell cat g.csv
shell printf "p,q\n7,8\n9,10\n" > in.csv
g.read in.csv
g.write(d=s, nonames) back.txt
shell cat back.txt
group h x(-1)
h.read in.csv
cd {%tmp}
