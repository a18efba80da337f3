' tolerance: 1e-12
' Formula functions as a user types them on a quarterly page from 2001Q1
' with X = 1, 4, 9, 16, 25, 36 (the squares of the quarters counted from 2001):
' a moving average, descending ranks, one element, a statistic over a
' sample of its own, the page's dates and date arithmetic. Expected values
' by hand and from Python:
'   (9 + 16) / 2; ranks of 4 among the descending squares: 5;
'   (4 + 9 + 16) / 3; date(2001, 7, 1).toordinal() - date(2001, 1, 1).toordinal()
' An element outside the page stops the program with its error.
wfcreate q 2001q1 2002q2
series x = (@quarter + 4 * (@year - 2001))^2
series m = @movav(x, 2)
series r = @ranks(x, "d")
series e = @elem(x, "2001q3")
series s = @mean(x, "2001q2 2001q4")
series yq = @year * 10 + @quarter(-1)
series days = @datediff(@date, @dateval("2001-01-01"), "dd")
stom(m, vm)
stom(r, vr)
stom(e, ve)
stom(s, vs)
stom(yq, vq)
stom(days, vd)
!a = vm(4)
!b = vr(2)
!c = ve(1)
!d = vs(6)
!q = vq(5)
!t = vd(3)
shell echo {!a} {!b} {!c} {!d} {!q} {!t}
series bad = @elem(x, "2009q1")
