' tolerance: 1e-13
' The fixed words D, DLOG, RND and NRND read the same with a leading @, and
' @TREND read outside the page is NA: its difference and its moving average
' have no value where they would reach before the first observation, so a
' square root under the window meets no negative number. On an undated page
' of 6, with x = t + 1, t = 0 ... 5. Expected values:
'   python3 -c "import math; t=range(6); print([math.log(t[i]+1)-math.log(t[i]) for i in t[1:]],
'     [(math.sqrt(t[i]+1)+math.sqrt(t[i])+math.sqrt(t[i-1]))/3 for i in t[2:]])"
' @NRND and @RND draw at every observation (6 each), the uniform draws
' within [0, 1).
wfcreate u 6
series x = @trend + 1
series a = @d(x)
series b = @dlog(x)
series dt = d(@trend)
series m = @movav(@trend, 3)
series q = @movav(@sqrt(@trend + 1), 3)
write(nonames) trend_lags.txt a b dt m q
shell cat trend_lags.txt
shell rm -f trend_lags.txt
series n2 = @nrnd
series u2 = @rnd
!drawn = @obs(n2) + @obs(u2)
!inside = (@min(u2) >= 0) + (@max(u2) < 1)
shell echo {!drawn} {!inside}
