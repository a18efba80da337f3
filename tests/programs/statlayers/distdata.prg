' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The distribution matrices of a series and the fit matrices of a group.
' Expected numbers: R 4.2, table(cut(x, seq(0.5, 4.5, 0.5), right=FALSE))
' for the histogram; for the exact Epanechnikov density at h = 0.9 on 13
' points reaching a bandwidth past the data by whole steps (s0 =
' (max-min+2h)/12, o = ceiling(h/s0), step = (max-min+2*o*s0)/12, grid
' min - o*step + (0:12)*step) sum(pmax(0.75*(1-((x-g)/h)^2), 0))/(n*h);
' ecdf(x)(sort(x)) with statsmodels 0.13.5 proportion_confint(k, 12,
' alpha=0.05, method="wilson") for the bands; qnorm(((1:12)-0.5)/12, 1, 2)
' for the Q-Q quantiles; statsmodels lowess(y, x, frac=0.4, it=2,
' delta=0) for the nearest-neighbour fits (negated for -y).
wfcreate u 20
smpl 1 12
series x
x.fill 1.23,2.71,0.58,3.96,2.05,1.67,4.42,2.98,3.31,0.97,2.44,1.89
show x.distdata(dtype=hist, bw=user, binw=0.5) h1
show x.distdata(dtype=kernel, k=e, b=0.9, ngrid=13, x) kd
show x.distdata(dtype=cdf, q=o) e1
show x.distdata(dtype=theoryqq, dist=normal, p1=1, p2=2) q1
show kd
smpl @all
series x2
x2.fill 0.5,1.1,1.7,2.0,2.9,3.4,3.8,4.6,5.0,5.7,6.1,6.8,7.3,7.7,8.6,9.0,9.4,10.2,10.9,11.5
series y2
y2.fill 2.1,2.9,2.4,3.8,3.1,4.9,4.2,5.6,9.5,5.1,6.3,5.8,7.2,6.6,7.9,8.4,3.0,8.8,9.7,9.1
series y3 = -y2
group g x2 y2 y3
g.distdata(dtype=nnfit, b=0.4, x, m=2) nn
show nn01
show nn02
