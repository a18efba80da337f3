' Link series between pages as a user types them: an annual page links a
' quarterly series by date (the default average, sum with C=S, last with
' C=L), a quarterly page spreads an annual link back (C=R repeats the
' year), a formula, @MEAN, @RSUM over a group and STOM read a link, COPY
' makes a second link of the same source, and a changed source is
' followed at the next read of the link, which recomputes the formula
' series over it as well.
' Then a match merge of an undated page by identifier series (mean, sum,
' count over texts, first text, a sum over a source sample),
' LINKTO giving an existing link a new specification, and UNLINK keeping
' the values while the source changes again. Last, an undated page takes
' annual values by a series of its own dates matched to the annual page's
' dates (@DATE on the source side).
' Expected values:
'   python3 -c "import datetime as d; x={2000: 10, 2001: 20, 2002: 30}; print([x[d.date.fromisoformat(t).year] for t in ('2000-03-01', '2001-06-15', '2001-06-15')])"
'   python3 -c "x=list(range(1,9)); q=[x[0:4],x[4:8]]; print([sum(v)/4 for v in q], [sum(v) for v in q], [v[-1] for v in q], (10 + 26) / 2, [sum(v) + sum(v)/4 for v in q])"
'   python3 -c "x=[100]+list(range(2,9)); q=[x[0:4],x[4:8]]; print([sum(v)/4 for v in q], [sum(v) for v in q])"
'   python3 -c "s=[11,21,31,41,51,61]; i=[1,2,1,3,2,1]; print([max([v for v, j in zip(s, i) if j == k], default=None) for k in (3, 1, 4)])"
'   Rscript -e 'id<-c(1,2,1,3,2,1); s<-c(10,20,30,40,50,60); k<-c(3,1,4); sprintf("%.15g", tapply(s,id,mean)[as.character(k)]); tapply(s,id,sum)[as.character(k)]; table(factor(id,levels=1:4))[k]; tapply(s[1:3],id[1:3],sum)[as.character(k)]'
%tmp = @temppath
%dir = %tmp + "/prg-links"
shell mkdir {%dir}
wfcreate(wf=w1, page=q) q 2000q1 2001q4
vector(8) v
for !i = 1 to 8
  v(!i) = !i
next
mtos(v, x)
pagecreate(page=a) a 2000 2001
link xm.linkto q::x
link xs.linkto(c=s) q::x
link xl
xl.linkto(c=l) q\x
series twice = xs * 2
frml twicef = xs * 2
copy xs xs2
!m = @mean(xs)
stom(xs, w)
!w2 = w(2)
shell echo {!m} {!w2}
group gx xs xm
series both = @rsum(gx)
write {%dir}/annual.txt xm xs xl twice both
shell cat {%dir}/annual.txt
pageselect q
link back.linkto(c=r) a::xs
write(nonames) {%dir}/back.txt back
shell cat {%dir}/back.txt
v(1) = 100
mtos(v, x)
pageselect a
write(nonames) {%dir}/changed.txt xm xs xs2 twicef
shell cat {%dir}/changed.txt
wfcreate(wf=w2, page=p1) u 6
vector(6) iv
iv(1) = 1
iv(2) = 2
iv(3) = 1
iv(4) = 3
iv(5) = 2
iv(6) = 1
mtos(iv, id1)
vector(6) sv
for !i = 1 to 6
  sv(!i) = !i * 10
next
mtos(sv, sales)
alpha name = "n" + @str(@trend + 1)
pagecreate(page=p2) u 3
vector(3) k
k(1) = 3
k(2) = 1
k(3) = 4
mtos(k, id2)
link m.linkto p1::sales id1 id2
link t.linkto(c=sum) p1::sales @src id1 @dest id2
link n.linkto(c=obs) p1::name id1 id2
link f.linkto(c=first) p1::name id1 id2
link s3.linkto(c=sum, smpl="1 3") p1::sales id1 id2
write {%dir}/merged.txt id2 m t n f s3
shell cat {%dir}/merged.txt
m.linkto(c=max) p1::sales id1 id2
unlink t
pageselect p1
sales = sales + 1
pageselect p2
write {%dir}/unlinked.txt m t
shell cat {%dir}/unlinked.txt
wfcreate(wf=w3, page=a) a 2000 2002
series x = 10 * (@trend + 1)
pagecreate(page=u) u 3
series dd = @dateval("2001-06-15")
dd(1) = @dateval("2000-03-01")
link byday.linkto a::x @date dd
write(nonames) {%dir}/byday.txt byday
shell cat {%dir}/byday.txt
