' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-8
' The local level model of the Nile flows typed as a user would: the log
' likelihood at given variances, then ML of the log variances. Expected
' numbers: R's KalmanLike(Nile, list(T=matrix(1), Z=1, h=15098.577,
' V=matrix(1469.147), a=0, P=matrix(0), Pn=matrix(1e6*15098.577)), nit=0L),
' log L = -(n log 2 pi + 2 n Lik - n log s2 + n s2)/2 = -645.183537863611;
' statsmodels UnobservedComponents(y, 'llevel') with initialize_known([0],
' [[1e6*max(1,H,Q)]]) maximised over log H and log Q by scipy (Nelder-Mead
' then BFGS): -645.178061953 (the last line is printed to 6 digits).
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
!l = ss1.@logl
shell echo {!l}
' The smoothed states (R: KalmanSmooth(y, mod, nit=0L)$smooth[c(1, 100)]).
matrix sm = ss1.@sm_state
!s1 = sm(1, 1)
!s100 = sm(100, 1)
shell echo {!s1} {!s100}
sspace ss2
ss2.append @signal nile = sv1 + [var = exp(c(1))]
ss2.append @state sv1 = sv1(-1) + [var = exp(c(2))]
ss2.append @param c(1) 9 c(2) 7
ss2.ml
!m = @round(ss2.@logl * 1000000) / 1000000
shell echo {!m}
' Saved and opened again: the independent dumper reads record 49's prefix,
' and the reopened object answers with its stored log likelihood.
%tmp = @temppath
%file = %tmp + "/sspace-record.wf1"
wfsave {%file}
shell python3 ../../../tools/wf1_dump.py {%file} | grep "type=13"
wfclose
wfopen {%file}
!l = ss1.@logl
shell echo {!l}
