' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' Cross tabulations printed through OUTPUT. The 2 x 2 counts 10, 20 /
' 30, 40 with expected counts and tests; R's warpbreaks as tension by wool,
' and with a layer of breaks >= 43 whose second layer has an empty row
' (TENSION 2), which leaves that row out of the layer's df. Expected values
' from R 4.2:
'   m <- matrix(c(10, 30, 20, 40), 2); r <- chisq.test(m, correct=FALSE)
'   r$expected; r$statistic; r$p.value; x2 <- r$statistic
'   sqrt(x2/100) (Phi and Cramer's V); sqrt(x2/(x2+100)) (contingency)
'   a <- factor(rep(c(1,1,2,2), c(10,20,30,40)))
'   b <- factor(rep(c(1,2,1,2), c(10,20,30,40)))
'   MASS::loglm(~a+b, data=xtabs(~a+b))$lrt and its pchisq(, 1)
'   d <- warpbreaks; d$h <- as.integer(d$breaks >= 43)
'   xtabs(~tension+wool, d); t3 <- xtabs(~tension+wool+h, d); addmargins(t3)
'   summary(t3) (18.547, df 7); MASS::loglm(~tension+wool+h, t3)$lrt
'   per layer, its empty rows dropped: chisq.test(s, correct=FALSE) and
'   MASS::loglm(~1+2, as.table(s))$lrt, Phi, V and C from the statistic
%tmp = @temppath
wfcreate u 100
series a = 1 + (@obsnum > 30)
series b = 1 + (@obsnum > 10 and @obsnum <= 30) + (@obsnum > 60)
group g a b
shell mkdir -p {%tmp}/tabulation-cross
output(t) {%tmp}/tabulation-cross/views
pon
g.xtab(exp, test)
poff
wfcreate u 54
series breaks
breaks.fill 26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36, 36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44, 42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28
series tension = 1 + @floor(@mod(@obsnum - 1, 27) / 9)
series wool = 1 + (@obsnum > 27)
series high = breaks >= 43
group g2 tension wool
group g3 tension wool high
pon
g2.freq
g3.xtab(noa)
poff
output off
shell cat {%tmp}/tabulation-cross/views.txt
