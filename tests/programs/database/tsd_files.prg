' mask: \d\d/\d\d/\d{6}
' TSD files as a user types them: TSDSAVE writes the series of a quarterly
' page (leading and trailing NA left out, an inner NA as 1.0E+15, eleven
' values on three lines, a value of three exponent digits in 15 columns),
' TSDLOAD reads the file into a new workfile over the written span, and
' TSDFETCH reads it into a wider quarterly page. The update stamp is masked.
' Expected lines and values (x = t/7 for t = 1 ... 11 from 1990Q2, NA at
' 1991Q3; y = 1e150 in 1990Q1 only):
'   /usr/bin/python3 -c "v=[t/7 for t in range(1,12)]; v[5]=1e15; f=''.join(format(x,' .8E') for x in v); print([f[i:i+75] for i in range(0,len(f),75)]); print(format(1e150,' .7E'))"
'   /usr/bin/python3 -c "print([float(format(t/7,' .8E')) for t in range(1,12)])"
%tmp = @temppath
shell mkdir {%tmp}/tsd-files
wfcreate(wf=w) q 1990q1 1993q4
series x = @recode(@trend >= 1 and @trend <= 11, @trend / 7, na)
smpl 1991q3 1991q3
x = na
smpl @all
series y = @recode(@trend = 0, 1e150, na)
tsdsave {%tmp}/tsd-files/q
shell cat {%tmp}/tsd-files/q.TSD
tsdload {%tmp}/tsd-files/q
write {%tmp}/tsd-files/load.txt x
shell cat {%tmp}/tsd-files/load.txt
wfcreate(wf=v) q 1989q1 1994q4
tsdfetch {%tmp}/tsd-files/q
smpl 1989q4 1993q1
write {%tmp}/tsd-files/fetch.txt x y
shell cat {%tmp}/tsd-files/fetch.txt
