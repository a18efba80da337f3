' tolerance: 1e-12
' Moving windows longer than a run of observations, as a user types them
' on an undated page of 400 observations with a large mean: maxima and
' minima (of a lagged series), a standard deviation, and two averages in
' one formula; a window before it is full is NA. Expected values from
' pandas on x = 1e6 + 100 sin(t/7) + t/100, t = 0 ... 399:
'   x.rolling(150).max()[399], [199]; x.shift(2).rolling(37).min()[399];
'   x.rolling(200).std()[399]; (x.rolling(300).mean() - x.rolling(12).mean())[399];
'   x.rolling(200).std()[198] is NaN
' A window longer than 1200 stops the program with its error.
wfcreate u 400
series x = 1000000 + 100 * @sin(@trend / 7) + @trend / 100
series mx = @movmax(x, 150)
series mn = @movmin(x(-2), 37)
series sd = @movstdev(x, 200)
series av = @movav(x, 300) - @movav(x, 12)
stom(mx, vmx)
stom(mn, vmn)
stom(sd, vsd)
stom(av, vav)
!a = vmx(400)
!b = vmx(200)
!c = vmn(400)
!d = vsd(400)
!e = vav(400)
!f = vsd(199)
shell echo {!a} {!b} {!c} {!d} {!e} {!f}
series bad = @movmax(x, 1201)
