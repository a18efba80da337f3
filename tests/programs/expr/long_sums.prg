' Statistics of a series of 10^7 observations that all hold 0.1: a plain
' running sum drifts to 999999.999839, the compensated one keeps the digits
' that print. Expected values from Python's exact sums:
'   math.fsum([0.1] * 10**7) -> 1000000.0, fsum / 10**7 -> 0.1,
'   math.fsum([0.1 * 0.1] * 10**7) -> 100000.00000000001.
wfcreate u 10000000
series x = 0.1
!s = @sum(x)
!m = @mean(x)
!q = @sumsq(x)
shell echo {!s} {!m} {!q}
