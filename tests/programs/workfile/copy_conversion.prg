' COPY by dates without a method converts each series by its own
' conversion setting (SETCONVERT), and without one by the global default
' (average); letters that name one direction leave the other to the
' series; SMPL without a method or identifiers matches by the dates over
' the sample with the series' own method.
' Expected values:
'   python3 -c "x=list(range(1,9)); q=[x[0:4],x[4:8]]; print([sum(v) for v in q], [min(v) for v in q], [sum(v)/4 for v in q], sum(x[0:2]))"
'   python3 -c "print([v/4 for v in (10, 26) for _ in range(4)])"
%tmp = @temppath
%dir = %tmp + "/prg-copyconv"
shell mkdir {%dir}
wfcreate(wf=w1, page=q) q 2000q1 2001q4
series xs = @trend + 1
xs.setconvert s
series xm = @trend + 1
xm.setconvert m
series xd = @trend + 1
pagecreate(page=a) a 2000 2001
copy q\xs a\xs
copy q\xm a\xm
copy q\xd a\xd
copy(c=a) q\xs a\xa
copy(c=r) q\xs a\xr
copy(smpl="2000q1 2000q2") q\xs a\xp
write {%dir}/annual.txt xs xm xd xa xr xp
shell cat {%dir}/annual.txt
xs.setconvert d
copy a\xs q\back
pageselect q
write(nonames) {%dir}/back.txt back
shell cat {%dir}/back.txt
