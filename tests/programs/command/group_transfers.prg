' MTOS of a 4 x 2 matrix into a group that does not exist makes the group
' of two new series SER01 and SER02; STOM of the group gives the matrix
' back over the sample, STOMNA leaves out the observations where a member
' is NA, and STOM of a group that is missing fails.
' Expected: Rscript -e 'm<-cbind(1:4,(1:4)^2); m[3,2]; x<-c(1,NA,3,4); nrow(na.omit(cbind(x,m[,2])))'  (9, 3)
%tmp = @temppath
%dir = %tmp + "/prg-transfer"
shell mkdir {%dir}
wfcreate(wf=w1) u 4
matrix(4,2) m
for !i = 1 to 4
  m(!i,1) = !i
  m(!i,2) = !i * !i
next
mtos(m, g)
write {%dir}/g.txt g
shell cat {%dir}/g.txt
shell rm -r {%dir}
stom(g, m2)
!a = m2(3,2)
shell echo {!a}
smpl 2 3
stom(g, m3)
!r = @rows(m3)
shell echo {!r}
smpl @all
vector(4) xv
xv.fill 1, 0, 3, 4
xv(2) = na
mtos(xv, x)
group h x ser02
stomna(h, m4)
!n = @rows(m4)
stom(h, m5)
!k = @rows(m5)
shell echo {!n} {!k}
stom(nosuch, m6)
