' tolerance: 1e-3
' mask: Convergence achieved after [0-9]+ iterations
' mask: Date: .*
' The estimation output of the Nile local level model with the log
' variances as coefficients. Expected numbers from statsmodels 0.13.5
' (/usr/bin/python3): UnobservedComponents(y, 'llevel') with
' initialize_known([0], [[1e6*max(1,H,Q)]]), loglikelihood_burn=0,
' maximised over p = log(H, Q) by scipy (Nelder-Mead then BFGS):
' p = 9.600353015 7.348702487, log L -645.1780619534; OPG standard errors
' from central-difference scores of loglikeobs: 0.1713981977 0.5652212388;
' the predicted state and its root MSE after the last observation at the
' optimum: 795.5690601 75.03904859; the criteria (2k - 2 log L)/n,
' (k log n - 2 log L)/n and (2k log log n - 2 log L)/n with n = 100.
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
show ss1.output
