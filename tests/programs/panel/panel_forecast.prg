' tolerance: 1e-9
' FORECAST of a cross-section fixed-effects equation gives its fitted values
' with each firm's effect, MAKERESIDS its within residuals, and FIT of a
' two-way equation adds the firm and the year effect. Expected values from
' R: data(Grunfeld, package = "plm")
'   f <- lm(inv ~ value + capital + factor(firm), Grunfeld); predict(f)[c(1, 96, 200)];
'   resid(f)[c(1, 96, 200)]; sum(predict(f)); sum(resid(f)^2)
'   t <- lm(inv ~ value + capital + factor(firm) + factor(year), Grunfeld); predict(t)[c(1, 96, 200)]
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) /tmp/ostrel-panel-forecast
equation fe.ls(cx=f) inv c value capital
equation tw.ls(cx=f, per=f) inv c value capital
output off
fe.forecast yf
fe.makeresids rf
tw.fit yt
vector vf = @convert(yf)
vector vr = @convert(rf)
vector vt = @convert(yt)
vector(3) at
at.fill 1, 96, 200
for !i = 1 to 3
  !o = at(!i)
  !f = vf(!o)
  !r = vr(!o)
  !t = vt(!o)
  shell echo {!o} {!f} {!r} {!t}
next
!s = @sum(yf)
!q = @sumsq(rf)
shell echo {!s} {!q}
