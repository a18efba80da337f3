' tolerance: 1e-9
' Special functions, dates and texts in statements. Expected values:
' python3 -c "from scipy import special as s, stats; print(s.iv(2,1.5), s.kv(2.5,2.7),
'   s.ive(0,710), s.kve(1.5,5000), stats.multivariate_normal(mean=[0,0],
'   cov=[[1,0.2],[0.2,1]]).cdf([0.5,-0.3]))"
' python3 -c "from datetime import date; from dateutil.relativedelta import relativedelta as rd;
'   print(date(2024,3,1).toordinal()-1, date(2024,1,31)+rd(months=1),
'   rd(date(2024,3,1), date(2023,1,15)))"
!i = @besseli(1.5, 2, 0)
!k = @besselk(2.7, 2.5, 0)
!is = @besseli(710, 0, 1)
!ks = @besselk(5000, 1.5, 1)
!b = @cbvnorm(0.5, -0.3, 0.2)
shell echo {!i} {!k} {!is} {!ks} {!b}
!d = @makedate(2024, 3, 1, "yyyy mm dd")
!same = @makedate(20240301, "yyyymmdd") = @dateval("2024-03-01")
%d = @datestr(@dateval("2024-03-01"), "YYYY-MM-DD")
%e = @datestr(@dateadd(@dateval("2024-01-31"), 1, "mm"), "YYYY-MM-DD")
!m = @datediff(@dateval("2024-03-01"), @dateval("2023-01-15"), "mm")
shell echo {!d} {!same} {%d} {%e} {!m}
' Texts with quotes and Windows-1252 letters: the text from position 4,
' the position of the second "a", the first two "a" replaced.
%t = "café ""noir"" a la carte"
%m = @mid(%t, 4, 8)
!p = @instr(%t, "a", 2)
%r = @replace(%t, "a", "à", 2)
%u = @upper(@left(%t, 4))
shell echo {%m}/{!p}/{%r}/{%u}
tic
!t = @toc
!ok = !t >= 0 and !t < 60
shell echo {!ok}
