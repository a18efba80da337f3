' A NUL byte inside a CSV field cannot stand in a text: the field is read
' whole with a blank in its place (once it was cut there, "a" for "a?b"),
' and a warning names the line that held it.
%tmp = @temppath
shell printf 'id,name\n1,ab\n2,a\000b\n3,cd\n' > "$TMPDIR/nul.csv"
wfopen {%tmp}/nul.csv
string s = name(2) + "|" + name(3)
shell echo {s}
