' program: ../../../examples/grunfeld.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on Grunfeld's panel. Checked against R plm 2.6:
' plm(inv ~ value + capital, Grunfeld, model = "within") 0.110124 (0.011857),
' 0.310065 (0.017355); model = "random" (Swamy-Arora) 0.109781, 0.308113;
' pooling -42.71437, 0.115562, 0.230678; the random effects' standard
' deviations and shares from ercomp() of the random model: sqrt(sigma2)
' 84.20095 and 52.76797, sigma2 / sum(sigma2) 0.7180 and 0.2820.
