' Lag lists that name workfile objects and the balanced sample's common
' lag. On Grunfeld's panel page a vector gives each firm its own lag and
' a scalar one lag for all (the LLC intermediate rows of SAVE hold the
' lag in column 4 and the observations in column 7: 20 years less the
' differences and lags). On an undated page a group whose shortest
' member has 70 observations takes, with BALANCE in a program and no
' LAG, the common lag 2 (1 up to 60 observations, 2 up to 100, 4 above)
' over one sample: where every member lagged d + 1 + 2 = 3 times exists,
' 67 observations for every member.
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
series lv = log(value)
vector(10) vl = 1
vl(3) = 2
vl(7) = 0
freeze(t1) lv.uroot(llc, lag=vl, save=m)
!a = m(1,4)
!b = m(3,4)
!c = m(7,4)
!d = m(1,7)
!e = m(3,7)
!f = m(7,7)
shell echo {!a} {!b} {!c} {!d} {!e} {!f}
scalar sl = 3
freeze(t2) lv.uroot(llc, lag=sl, save=m2)
!a = m2(1,4)
!b = m2(10,4)
!c = m2(10,7)
shell echo {!a} {!b} {!c}
wfcreate u 80
rndseed 11
series x1 = nrnd
series x2 = nrnd
series x3 = nrnd
smpl 2 80
x1 = x1(-1) + nrnd
x2 = x2(-1) + nrnd
x3 = x3(-1) + nrnd
smpl 1 10
x3 = na
smpl @all
group g x1 x2 x3
freeze(t3) g.uroot(llc, balance, save=mb)
!a = mb(1,4)
!b = mb(2,4)
!c = mb(3,4)
!d = mb(1,7)
!e = mb(3,7)
shell echo {!a} {!b} {!c} {!d} {!e}
