' program: ../../../examples/klein.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on Klein's model I. Checked against R systemfit 1.1
' (KleinI, method "2SLS" and "3SLS" with the same instruments): 3SLS
' 16.44079, 0.124890, 0.163144, 0.790081, 28.17785, -0.013079, 0.755724,
' -0.194848, 1.797218, 0.400492, 0.181291, 0.149674 (Greene's table 15.3).
