' Program text is UTF-8 and kept as Windows-1252: the characters that
' Windows-1252 holds (accents, the euro sign) survive the workfile's own
' file, read again, and a CSV file. A character it cannot hold
' reads as "?", and a warning names the line before the program runs,
' never a silent loss.
%tmp = @temppath
wfcreate u 1
alpha nm = "naïve größe €"
alpha lost = "snow ☃ 日本"
wfsave {%tmp}/kept.wf1
wfsave {%tmp}/kept.csv
shell cat "$TMPDIR/kept.csv"
wfclose
wfopen {%tmp}/kept.wf1
show nm
