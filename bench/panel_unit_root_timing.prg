' The panel unit-root summary, UROOT(SUM), over N = 1000 random walks of
' T = 50 on a panel page: the time of the view alone (TIC and @TOC),
' printed as "op size tool seconds". bench/panel_unit_root_peers.sh runs
' it beside plm's purtest (LLC, IPS, Maddala-Wu and Hadri over the same
' design) and gretl's levinlin, which the Levin-Lin-Chu test with one lag
' (UROOT(LLC, LAG=1)) matches.
wfcreate u 50000
series id = @floor((@obsnum - 1) / 50) + 1
series tt = @obsnum - (id - 1) * 50
pagestruct id tt
rndseed 7
series e = nrnd
series y = e
smpl if tt > 1
y = y(-1) + e
smpl @all
tic
freeze(summary) y.uroot(sum)
!t = @toc
shell echo uroot_sum 1000x50 ostrel {!t}
tic
freeze(llc) y.uroot(llc, lag=1)
!t = @toc
shell echo uroot_llc_lag1 1000x50 ostrel {!t}
