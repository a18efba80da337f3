' The statistics, correlogram and cross-correlogram views of a group of 20
' series of 10^6 observations each, opened from a program (FREEZE makes each
' view once): run by bench/group_views_peers.py, which times pandas and
' statsmodels on data of the same shape in the same run and prints both.
wfcreate u 1000000
rndseed 12345
group g
for !i = 1 to 20
  series s{!i} = nrnd
  smpl 2 1000000
  s{!i} = 0.5*s{!i}(-1) + s{!i}
  smpl @all
  g.add s{!i}
next
smpl 2 1000000
tic
freeze(tstats) g.stats
!stats = @toc
tic
freeze(tcorrel) g.correl(36)
!correl = @toc
tic
freeze(tcross) g.cross(36)
!cross = @toc
shell echo stats {!stats} correl {!correl} cross {!cross}
