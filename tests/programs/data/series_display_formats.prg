' A series shows its values in its own display format, in its sheet and in
' a group's: the read of a CSV file gives a column of dates a date format
' (quarter starts as periods, other days as dates, plain numbers the
' decimals they need); SETFORMAT of the series reaches both sheets, and a
' column formatted by the group keeps the group's format. The day number
' behind the first date is unchanged, 726467 (days since 0001-01-01:
' python3 -c "import datetime; print(datetime.date(1990,1,1).toordinal() - 1)"),
' and the formats survive a save and open, a column still following its
' series and one the group formatted keeping the group's.
%tmp = @temppath
%d = %tmp + "/series-formats"
shell mkdir -p {%d}
shell printf "date,gdp,cons\n1990-01-01,100,60\n1990-04-01,101,61.25\n1990-07-01,102.5,62\n1990-10-01,103,63\n" > {%d}/m.csv
shell printf "when,y\n2001-01-03,1\n2001-02-14,2\n2001-03-30,3\n" > {%d}/d.csv
%m = %d + "/m.csv"
wfopen %m
show date
group g date gdp cons
show g
scalar first = date(1)
show first
date.setformat "YYYY-MM-DD"
cons.setformat f.3
show g
g.setformat(gdp) f.4
gdp.setformat g
show g
show gdp
%w = %d + "/m.wf1"
wfsave %w
wfclose
wfopen %w
show cons
cons.setformat f.2
show g
%f = %d + "/d.csv"
wfopen %f
show when
