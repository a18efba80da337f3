' tolerance: 1e-4
' mask: Date: .*
' The Nile local level model with its variances fixed at Durbin and
' Koopman's estimates has no coefficient: ML runs the filter alone and the
' output has no coefficient block. One missing flow gives the line of valid
' observations, and the criteria are per observation used. Expected
' numbers from statsmodels 0.13.5 (/usr/bin/python3):
'   m = UnobservedComponents(y, 'llevel'); m.ssm.initialize_known([0],
'   [[1e6*max(1, H, Q)]]); m.loglikelihood_burn = 0
'   m.loglike([15099, 1469.1]): -645.1835518825; with y[4] = nan
'   -639.2743727145; the criteria -2 log L / N (k = 0): 12.90367104 with
'   N = 100, 12.91463379 with N = 99 (log N and log log N terms vanish);
'   r = m.filter([15099, 1469.1]): r.predicted_state[0, -1] 798.37029261,
'   its root MSE sqrt(r.predicted_state_cov[0, 0, -1]) 74.17046543, both
'   the same to 8 digits with the gap. ML again with the window open shows
'   the new output.
wfcreate u 100
vector(100) v
v.fill(o=1) 1120, 1160, 963, 1210, 1160, 1160, 813, 1230, 1370, 1140, 995, 935, 1110, 994, 1020, 960, 1180, 799, 958, 1140, 1100, 1210, 1150, 1250, 1260, 1220, 1030, 1100, 774, 840, 874, 694, 940, 833, 701, 916, 692, 1020, 1050, 969, 831, 726, 456, 824, 702, 1120, 1100, 832, 764, 821
v.fill(o=51) 768, 845, 864, 862, 698, 845, 744, 796, 1040, 759, 781, 865, 845, 944, 984, 897, 822, 1010, 771, 676, 649, 846, 812, 742, 801, 1040, 860, 874, 848, 890, 744, 749, 838, 1050, 918, 986, 797, 923, 975, 815, 1020, 906, 901, 1170, 912, 746, 919, 718, 714, 740
series nile
mtos(v, nile)
sspace ss1
ss1.append @signal nile = sv1 + [var = 15099]
ss1.append @state sv1 = sv1(-1) + [var = 1469.1]
ss1.ml
show ss1.output
nile(5) = na
ss1.ml
!l = @round(ss1.@logl * 1000000) / 1000000
shell echo {!l}
!a = @round(ss1.@aic * 10000000) / 10000000
shell echo {!a}
