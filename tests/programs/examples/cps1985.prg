' program: ../../../examples/cps1985.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on the CPS 1985 wages. Checked against R AER 1.2:
' lm(log(wage) ~ education + experience + I(experience^2) + gender + union,
' CPS1985): 0.580277 (0.117940), 0.090739 (0.007895), ...; White standard
' errors sandwich::vcovHC(m, "HC1"): 0.119818, 0.008158, 0.005995, ...
