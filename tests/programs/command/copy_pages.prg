' COPY within a page (by name and by pattern) and between pages: from a
' quarterly page to an annual one by sum, last and the default mean (also
' by pattern), back to quarterly by repeating each year's value, and a
' group's series alone with G=D (summed); then a match merge of an undated
' page into another by identifier series (mean, sum and count, and a sum
' over a source sample); NOERR lets a missing source pass.
' Expected values:
'   Rscript -e 'x<-1:8; y<-rep(2000:2001,each=4); tapply(x,y,sum); tapply(x,y,function(v) tail(v,1)); tapply(x,y,mean)'
'   Rscript -e 'id<-c(1,2,1,3,2,1); s<-c(10,20,30,40,50,60); tapply(s[1:3],id[1:3],sum)[c("3","1","4")]'
'   Rscript -e 'id<-c(1,2,1,3,2,1); s<-c(10,20,30,40,50,60); k<-c(3,1,4); sprintf("%.15g", tapply(s,id,mean)[as.character(k)]); tapply(s,id,sum)[as.character(k)]; table(factor(id,levels=1:4))[k]'
%tmp = @temppath
%dir = %tmp + "/prg-copy"
shell mkdir {%dir}
wfcreate(wf=w1, page=q) q 2000q1 2001q4
vector(8) v
for !i = 1 to 8
  v(!i) = !i
next
mtos(v, x)
copy x y
copy x* z*
copy x x
write {%dir}/within.txt x y z
shell cat {%dir}/within.txt
pagecreate(page=a) a 2000 2001
copy(c=s) q\x a\xs
copy(c=l) q\x a\xl
copy q\x a\xm
copy(c=s) q\x* a\s*
write {%dir}/annual.txt xs xl xm s
shell cat {%dir}/annual.txt
copy(c=r) a\xs q\back
pageselect q
write(nonames) {%dir}/back.txt back
shell cat {%dir}/back.txt
mtos(v, z)
group gq x z
copy(g=d, c=s) q\gq a\
pageselect a
write(nonames) {%dir}/members.txt x z
shell cat {%dir}/members.txt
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
pagecreate(page=p2) u 3
vector(3) k
k(1) = 3
k(2) = 1
k(3) = 4
mtos(k, id2)
copy(c=mean) p1\sales p2\sales id1 id2
copy(c=sum) p1\sales p2\total id1 id2
copy(c=obs) p1\sales p2\n id1 id2
copy(c=sum, smpl="1 3") p1\sales p2\first3 id1 id2
copy(noerr) p1\nosuch p2\x
write {%dir}/merged.txt id2 sales total n first3
shell cat {%dir}/merged.txt
shell rm -r {%dir}
copy(c=mean) p1\sales p2\bad id1
