' tolerance: 1e-3
' mask: Date: .*
' The views of an estimated state-space object and of a likelihood object
' typed as a user would: WALD at the estimates, the graph views (frozen),
' the gradient views and the model text. Expected numbers:
' Nile with variances EXP(C(1)), EXP(C(2)): /usr/bin/python3 (statsmodels
' 0.13.5, scipy) minimize of -loglike under P0 = 1e6 max(1, H, Q) at every
' point gives c = (9.60035363, 7.34869795); V = inv(G'G) of the central-
' difference scores of loglikeobs: [[0.02937728, -0.03755217],
' [-0.03755217, 0.31947532]]; d = c - (9, 7); d' V^-1 d = 16.857515943638,
' scipy.stats.chi2.sf(16.8575, 2) = 0.000218; the restrictions' values
' 0.60035363 0.34869795 with errors sqrt(V) 0.171398016 0.565221479.
' The likelihood object: the normal regression of logl_output.prg, WALD
' C(2) = 1.9 with the exact b1 2.00343323534 and gretl's OPG error
' 0.0379814260008: ((b1 - 1.9)/se)^2 = 7.416136, chi2.sf(., 1) = 0.006464.
' Its coefficient covariance, numpy inv(G'G) of the analytic scores
' (z/s, z x/s, (z^2 - 1)/s) at the exact maximum: 0.013659053823
' -0.003825940093 0.000729242354 / 0.001442598428 -0.000363745983 /
' 0.003414520148.
wfcreate u 100
vector(100) v
v.fill(o=1) 1120, 1160, 963, 1210, 1160, 1160, 813, 1230, 1370, 1140, 995, 935, 1110, 994, 1020, 960, 1180, 799, 958, 1140, 1100, 1210, 1150, 1250, 1260, 1220, 1030, 1100, 774, 840, 874, 694, 940, 833, 701, 916, 692, 1020, 1050, 969, 831, 726, 456, 824, 702, 1120, 1100, 832, 764, 821
v.fill(o=51) 768, 845, 864, 862, 698, 845, 744, 796, 1040, 759, 781, 865, 845, 944, 984, 897, 822, 1010, 771, 676, 649, 846, 812, 742, 801, 1040, 860, 874, 848, 890, 744, 749, 838, 1050, 918, 986, 797, 923, 975, 815, 1020, 906, 901, 1170, 912, 746, 919, 718, 714, 740
series nile
mtos(v, nile)
sspace ss1
ss1.append @signal nile = sv1 + [var = exp(c(1))]
ss1.append @state sv1 = sv1(-1) + [var = exp(c(2))]
ss1.append @param c(1) 9 c(2) 7
ss1.ml
show ss1.wald c(1)=9, c(2)=7
' The matrix views: labelled matrices, and the formulas of the system.
show ss1.coefcov
show ss1.structure(c)
show ss1.residcov
show ss1.statefinal(c)
' The graph views made and kept as graphs.
freeze(g1) ss1.resids
freeze(g2) ss1.stategraph(t=smooth)
freeze(g3) ss1.signalgraph(t=stdresid)
freeze(g4) ss1.grads(g)
freeze(g5) ss1.endog(g)
freeze(g6) ss1.ellipse c(1), c(2)
' The likelihood object.
smpl 1 50
series t = @trend + 1
series x = sin(t) + t/10
series y = 1 + 2*x + 0.5*cos(3*t) + 0.3*sin(7*t)
series ll
c(1) = 0.5
c(2) = 1.5
c(3) = 1
logl l1
l1.append @logl ll
l1.append ll = log(@dnorm((y - c(1) - c(2)*x)/c(3))) - log(c(3))
l1.ml(c=1e-10)
show l1.wald c(2)=1.9
show l1.coefcov
freeze(g7) l1.grads(g)
freeze(g8) l1.ellipse
' A graph type the signals do not have.
ss1.signalgraph(t=filt)
