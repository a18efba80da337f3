' program: ../../../examples/affairs.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on Fair's affairs data. Checked against R AER 1.2:
' tobit(affairs ~ age + yearsmarried + religiousness + occupation + rating,
' data = Affairs): 8.174197 (2.741446), -0.179333 (0.079093), 0.554142
' (0.134518), -1.686220 (0.403752), 0.326053 (0.254425), -2.284973 (0.407828),
' scale exp(2.109859) = 8.247080, log likelihood -705.5762.
