' mask: \d\d/\d\d/\d\d - \d\d:\d\d
' mask: /[^' ]*/(?=label_round_trip\.csv)
' An object's label comes back whole from a saved workfile: description,
' display name, source, units, remarks and the history lines of a
' procedure and of a CSV read, shown by LABEL before the save and after
' the workfile is opened again. The stored texts are listed by the
' independent workfile dumper (tools/wf1_dump.py --labels), tabs as "|".
' Expected values: the label texts the program sets, and the history lines
' the HPF procedure and the CSV read add.
shell printf "a,b\n1,2\n3,4\n5,6\n7,8\n9,10\n" > label_round_trip.csv
wfopen label_round_trip.csv
series y = @trend
y.label(d) my description
y.label(s) my source
y.label(u) billions
y.label(r) a remark
y.label(r) a second remark
y.displayname Real Y
y.hpf(10) yt
y.label
yt.label
a.label
wfsave label_round_trip_saved.wf1
shell /usr/bin/python3 ../../../tools/wf1_dump.py --labels label_round_trip_saved.wf1 | grep label=
wfclose
wfopen label_round_trip_saved.wf1
y.label
yt.label
a.label
wfclose
shell rm -f label_round_trip.csv label_round_trip_saved.wf1
