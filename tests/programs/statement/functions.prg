' tolerance: 1e-12
' @-functions in statements: distribution and special functions, texts,
' and a domain error that stops the program, with the values shown
' through the substitution of a command line. Numbers from scipy:
' stats.norm.ppf(0.975), stats.t.cdf(2, 5), special.gammaln(4.5),
' math.log(8, 2), stats.binom.pmf(3, 10, 0.4).
!q = @qnorm(0.975)
!t = @ctdist(2, 5)
!g = @gammalog(4.5)
!l = @logx(8, 2)
!b = @dbinom(3, 10, 0.4)
shell echo {!q} {!t} {!g} {!l} {!b}
%s = @upper(@left("statement", 4)) + @str(@len("abc"))
shell echo {%s}
!r = @sqrt(-1)
shell echo not reached
