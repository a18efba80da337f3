' tolerance: 1e-9
' Klein's model I (gretl's klein.gdt in klein_data.txt, the three fits by
' least squares over 1921-1941) solved stochastically over 1932-1939 with
' 1000 repetitions kept in the page REPS: REPID 1..1000 and OBSID the date
' of each year (numpy: date(1932, 1, 1).toordinal() - 1 = 705282, 1939's
' 707839), the page a panel of the repetitions dated by OBSID. The page is
' written to CSV; the mean and standard deviation of CN and X at 1935 and
' 1939 are numpy 1.24's over its 1000 rows of the year:
'   d = np.genfromtxt("reps.csv", delimiter=",", names=True)
'   v = d["CN_0"][d["OBSID"] == np.unique(d["OBSID"])[year - 1932]]
'   v.mean(), v.std(ddof=0)
' (R 4.2's mean(v) and sqrt(mean((v - mean(v))^2)) agree to 15 digits).
' The bounds come from the reduced-memory approximation: each lies within
' two Monte Carlo standard errors of the exact 97.5% and 2.5% points of the
' same rows, np.quantile(v, [0.975, 0.025], method="hazen") (R's
' quantile(v, c(0.975, 0.025), type = 5) agrees), the constants below; the
' standard error of a 2.5% point of 1000 normal draws is
' sqrt(0.025 * 0.975 / 1000) / scipy.stats.norm.pdf(1.96) = 0.0845 s.d.,
' so the allowance is 0.17 s.d.
' M=2 doubles the innovation covariance: with the same draws this linear
' model's variances double (numpy: 2.0).
' With 100,000 repetitions over 1932-1935 the mean and variance at 1935 lie
' within 3 Monte Carlo standard errors (sqrt(v / R) and v sqrt(2 / R)) of
' the reduced form's moments, numpy over klein_data.txt (lstsq fits, the
' residuals' cross products of 1919-1931 over the larger count rescaled
' to each fit's s.e., V(t) = Phi V(t-1) Phi' + A^-1 S A^-T from 1931):
' CN mean 51.87615500353132, variance 18.44634359737111; X mean
' 55.522142261412064, variance 49.79248418984272.
%tmp = @temppath
wfcreate(wf=klein) a 1919 1941
read klein_data.txt cn p wp i k x wg g t
series w = wp + wg
series a = @trend - 12
smpl 1921 1941
output(t) {%tmp}/klein-stochastic
equation eqc.ls cn c p p(-1) w
equation eqi.ls i c p p(-1) k(-1)
equation eqwp.ls wp c x x(-1) a
output off
shell rm -f {%tmp}/klein-stochastic.txt
model klein
klein.append :eqc
klein.append :eqi
klein.append :eqwp
klein.append @identity p = x - t - wp
klein.append @identity w = wp + wg
klein.append @identity x = cn + i + g
klein.append @identity k = k(-1) + i
rndseed 12345
klein.stochastic(r=1000, p=reps)
smpl 1932 1939
klein.solve(s=a)
for %y 1935 1939
  !m = @elem(cn_0m, %y)
  !s = @elem(cn_0s, %y)
  shell echo cn {%y} {!m} {!s}
  !m = @elem(x_0m, %y)
  !s = @elem(x_0s, %y)
  shell echo x {%y} {!m} {!s}
next
!s = @elem(cn_0s, "1935")
!ok = @abs(@elem(cn_0h, "1935") - 60.0025552657325) < 0.17 * !s and @abs(@elem(cn_0l, "1935") - 43.614618906863) < 0.17 * !s
!s = @elem(x_0s, "1935")
!ok = !ok and @abs(@elem(x_0h, "1935") - 68.74708598) < 0.17 * !s and @abs(@elem(x_0l, "1935") - 41.9143519) < 0.17 * !s
!s = @elem(cn_0s, "1939")
!ok = !ok and @abs(@elem(cn_0h, "1939") - 76.2479559510773) < 0.17 * !s and @abs(@elem(cn_0l, "1939") - 55.6047503854519) < 0.17 * !s
!s = @elem(x_0s, "1939")
!ok = !ok and @abs(@elem(x_0h, "1939") - 95.08044016) < 0.17 * !s and @abs(@elem(x_0l, "1939") - 60.52760695) < 0.17 * !s
shell echo bounds within the Monte Carlo spread of the exact ones: {!ok}
!v1 = @elem(cn_0s, "1935")^2
pageselect reps
!n = @obs(repid)
!r1 = @min(repid)
!r2 = @max(repid)
!o1 = @min(obsid)
!o2 = @max(obsid)
shell echo REPS: {!n} rows, REPID {!r1} to {!r2}, OBSID {!o1} to {!o2}
series cid = @crossid
series tid = @obsid
!c = @max(cid)
!t = @max(tid)
shell echo REPS is a panel of {!c} repetitions of {!t} years
group kept obsid repid cn_0 x_0
kept.write(d=c) {%tmp}/klein-stochastic-reps.csv
shell rm -f {%tmp}/klein-stochastic-reps.csv
pageselect untitled
rndseed 12345
klein.stochastic(r=1000, m=2, p="")
klein.solve(s=a)
!v2 = @elem(cn_0s, "1935")^2
!r = !v2 / !v1
shell echo variance ratio under M=2: {!r}
rndseed 2026
klein.stochastic(r=100000, m=1)
smpl 1932 1935
klein.solve(s=s)
!v = 18.44634359737111
!ok = @abs(@elem(cn_0m, "1935") - 51.87615500353132) < 3 * @sqrt(!v / 100000) and @abs(@elem(cn_0s, "1935")^2 - !v) < 3 * !v * @sqrt(2 / 100000)
!v = 49.79248418984272
!ok = !ok and @abs(@elem(x_0m, "1935") - 55.522142261412064) < 3 * @sqrt(!v / 100000) and @abs(@elem(x_0s, "1935")^2 - !v) < 3 * !v * @sqrt(2 / 100000)
shell echo reduced-form moments at 100000 repetitions: {!ok}
