' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-8
' The output procedures and members of the Nile local level model (H =
' 15098.577, Q = 1469.147) typed as a user would. Expected numbers:
' statsmodels 0.13.5 (/usr/bin/python3) UnobservedComponents(y, 'llevel')
' with initialize_known([0], [[1e6*max(1,H,Q)]]), loglikelihood_burn = 0,
' r = mod.smooth([H, Q]): r.predicted_state[0, [1, 99]] 1119.99888000112
' 819.635075194538; sqrt(r.predicted_state_cov[0, 0, 99]) =
' sqrt(5501.294315269832) = 74.17071062939; r.smoothed_state[0, 0]
' 1111.66827949429; r.scaled_smoothed_estimator[0, 99] 0 (the last r).
wfcreate u 100
vector(100) v
v.fill(o=1) 1120, 1160, 963, 1210, 1160, 1160, 813, 1230, 1370, 1140, 995, 935, 1110, 994, 1020, 960, 1180, 799, 958, 1140, 1100, 1210, 1150, 1250, 1260, 1220, 1030, 1100, 774, 840, 874, 694, 940, 833, 701, 916, 692, 1020, 1050, 969, 831, 726, 456, 824, 702, 1120, 1100, 832, 764, 821
v.fill(o=51) 768, 845, 864, 862, 698, 845, 744, 796, 1040, 759, 781, 865, 845, 944, 984, 897, 822, 1010, 771, 676, 649, 846, 812, 742, 801, 1040, 860, 874, 848, 890, 744, 749, 838, 1050, 918, 986, 797, 923, 975, 815, 1020, 906, 901, 1170, 912, 746, 919, 718, 714, 740
series nile
mtos(v, nile)
sspace ss1
ss1.append @signal nile = sv1 + [var = 15098.577]
ss1.append @state sv1 = sv1(-1) + [var = 1469.147]
ss1.ml
' The default: one-step-ahead predicted signals into NILEF.
ss1.makesignals
!p2 = nilef(2)
!p100 = nilef(100)
shell echo {!p2} {!p100}
ss1.makestates(t=residse) se1
!s = se1(100)
shell echo {!s}
ss1.makestates(t=smooth) sm1
!m = sm1(1)
shell echo {!m}
vector r = ss1.@sm_r
!r = r(100)
shell echo {!r}
' MAKERESIDS refuses and points to MAKESIGNALS(T=RESID) (the other
' refusals are checked in the unit tests: each stops a program).
ss1.makeresids
