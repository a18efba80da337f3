' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' A CSV file whose column holds dates written as text makes a dated page:
' quarters ("1974Q1"), ISO days of months ("2001-01-01"), and a column of
' names that are no dates stays text. The ranges are the files' own first
' and last dates.
%tmp = @temppath
%d = %tmp + "/csv-dates"
shell mkdir -p {%d}
shell printf "quarter,x\n1974Q1,1\n1974Q2,2\n1974Q3,3\n1974Q4,4\n1975Q1,5\n" > {%d}/q.csv
shell printf "day,y,who\n2001-01-01,1.5,ann\n2001-02-01,2.5,bob\n2001-03-01,3.5,cy\n" > {%d}/m.csv
%q = %d + "/q.csv"
wfopen %q
wfstats
%m = %d + "/m.csv"
wfopen %m
wfstats
show who
