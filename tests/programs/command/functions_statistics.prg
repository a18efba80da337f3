' tolerance: 1e-12
' Statistics of series over the page's current sample, the name(n) form
' and ranks. Expected values:
' Rscript -e 'x<-c(3.1,-0.4,2.7,5.9,1.2,0.8,4.4); y<-c(1,2,2.5,4,3,5,6); n<-7;
'   quantile(x,0.5,type=9); quantile(x,0.25,type=5); var(x)*(n-1)/n; var(x); sd(x);
'   xs<-x[2:6]; ys<-y[2:6]; mean(xs); cov(xs,ys)*4/5; cov(xs,ys); cor(xs,ys);
'   sum(xs*ys); mean(x[1:6]); rank(c(3,1,3,2))'
' python3 -c "from scipy import stats; x=[3.1,-0.4,2.7,5.9,1.2,0.8,4.4];
'   print(stats.skew(x,bias=True), stats.kurtosis(x,bias=True,fisher=False))"
wfcreate u 7
vector(7) vx
vx(1) = 3.1
vx(2) = -0.4
vx(3) = 2.7
vx(4) = 5.9
vx(5) = 1.2
vx(6) = 0.8
vx(7) = 4.4
mtos(vx, x)
vector(7) vy
vy(1) = 1
vy(2) = 2
vy(3) = 2.5
vy(4) = 4
vy(5) = 3
vy(6) = 5
vy(7) = 6
mtos(vy, y)
!q = @quantile(x, 0.5, "b")
!q0 = @quantile(x, 0.25)
!v = @var(x)
!vs = @vars(x)
!sd = @stdev(x)
!sk = @skew(x)
!ku = @kurt(x)
shell echo {!q} {!q0} {!v} {!vs} {!sd} {!sk} {!ku}
smpl 2 6
!m = @mean(x)
!c = @cov(x, y)
!cs = @covs(x, y)
!r = @cor(x, y)
!in = @inner(x, y)
shell echo {!m} {!c} {!cs} {!r} {!in}
smpl 2 7
!l = @mean(x(-1))
shell echo {!l}
vector(4) t
t(1) = 3
t(2) = 1
t(3) = 3
t(4) = 2
vector rk = @ranks(t)
!r1 = rk(1)
!r2 = rk(2)
!r3 = rk(3)
!r4 = rk(4)
shell echo {!r1} {!r2} {!r3} {!r4}
