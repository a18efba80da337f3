' WRITE separates the cells of a text file by a tab unless a D option says
' otherwise: d=c commas, d=s blanks; with several D options a tab wins over
' a comma and a comma over a blank.
%tmp = @temppath
shell mkdir {%tmp}/write-delimiters
cd {%tmp}/write-delimiters
wfcreate u 2
series x = @trend
series y = 10 * x + 1
write(d=c) c.csv x y
shell cat c.csv
write(d=s) s.txt x y
shell cat s.txt
write(d=s, d=c) sc.txt x y
shell cat sc.txt
write(d=c, d=t) ct.txt x y
write t.txt x y
shell cat -A ct.txt t.txt
