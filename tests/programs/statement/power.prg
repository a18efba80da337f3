' The power operator groups from the left: 2^3^2 is (2^3)^2 = 64, so the
' second line divides by zero and the program stops there.
!a = 2^3^2
!b = 1 / (!a - 64)
!c = 1
