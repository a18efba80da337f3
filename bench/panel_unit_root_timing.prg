' The panel unit-root summary, UROOT(SUM), over N = 1000 random walks of
' T = 50 on a panel page: the time of the view alone (TIC and @TOC). Run:
'   build/app/ostrel bench/panel_unit_root_timing.prg
' beside bench/panel_unit_root_peers.R (plm's purtest with LLC, IPS,
' Maddala-Wu and Hadri over the same design).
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
shell echo panel unit-root summary seconds {!t}
