' Program text is UTF-8 and kept as Windows-1252: the characters that
' Windows-1252 holds (accents, the euro sign) survive the workfile's own
' file, a CSV file and a label, written and read again. A character it
' cannot hold reads as "?", and a warning names the line before the
' program runs, never a silent loss.
%tmp = @temppath
wfcreate u 2
alpha nm = "naïve größe €"
nm.label(d) Größe à payer
alpha lost = "snow ☃ 日本"
wfsave {%tmp}/kept.wf1
wfsave {%tmp}/kept.csv
shell cat "$TMPDIR/kept.csv"
wfclose
wfopen {%tmp}/kept.wf1
string s = nm(1) + " / " + nm.@description
shell echo {s}
wfclose
wfopen {%tmp}/kept.csv
string t = nm(2)
shell echo {t}
