' program: ../../../examples/nile.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on the Nile flows. The maximised log likelihood and
' variances as in ../statespace/nile_local_level.prg (statsmodels'
' UnobservedComponents with a known initial state variance of 1e6*max(1,H,Q),
' maximised by scipy: log likelihood -645.178062).
