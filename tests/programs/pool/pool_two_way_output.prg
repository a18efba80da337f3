' tolerance: 1e-6
' Two-way fixed effects on a pool of US, JP and UK over 1990-1992: the
' output's coefficient and effect rows, labelled US--C ... and 1990--C ...,
' then both effect kinds in the effects specification. R's numbers:
'   t <- 0:2; x <- c(1 + t, 3 - t^2, 2*t + 0.5)
'   y <- c(2 + (1 + t) + 0.3*t, 1 + 0.5*(3 - t^2) - t, 4 - (2*t + 0.5) + 0.2*t^2)
'   m <- plm(y ~ x, pdata.frame(d, index = c("id", "yr")), model = "within", effect = "twoways")
'   coef(m); fixef(m, effect = "individual", type = "dmean"); fixef(m, effect = "time", type = "dmean")
'   C: mean(y - coef(m) * x)
%tmp = @temppath
wfcreate a 1990 1992
pool p us jp uk
series xus = 1 + @trend
series xjp = 3 - @trend^2
series xuk = 2*@trend + 0.5
series yus = 2 + xus + 0.3*@trend
series yjp = 1 + 0.5*xjp - @trend
series yuk = 4 - xuk + 0.2*@trend^2
output(t) {%tmp}/pool-tw
p.ls(cx=f, per=f) y? c x?
output off
shell rm -f {%tmp}/pool-tw*
freeze(tw) p.results
for !r = 11 to 25
  %a = tw(!r,1)
  %b = tw(!r,2)
  shell echo {%a} {%b}
next
' Random cross-section with fixed period effects (case 7) stores the
' period effects first: the output's cross-section block shows the
' stored entries 6 to 8, its period block the entries 3 to 5.
output(t) {%tmp}/pool-tw
p.ls(cx=r, per=f) y? c x?
output off
shell rm -f {%tmp}/pool-tw*
freeze(t7) p.results
vector b7 = p.@coefs
!d = 0
for !i = 1 to 3
  %a = t7(14 + !i, 2)
  %b = t7(18 + !i, 2)
  !e = @abs(@val(%a) - b7(5 + !i)) + @abs(@val(%b) - b7(2 + !i))
  if !e > !d then
    !d = !e
  endif
next
%a = t7(14, 1)
%b = t7(18, 1)
%v = "differ"
if !d < 1e-5 then
  %v = "same"
endif
shell echo {%a} / {%b}: stored order {%v}
