' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' mask: -?\d\.\d+E-1\d
' The equality tests by classification on R's warpbreaks (breaks by wool
' and by tension) and between two series of unequal lengths and variances.
' Expected values from R 4.2 with car 3.1:
'   y <- warpbreaks$breaks; w <- warpbreaks$wool; g <- warpbreaks$tension
'   t.test(y[w=="A"], y[w=="B"], var.equal=TRUE), the same with FALSE
'   oneway.test(y ~ w, var.equal=TRUE / FALSE); anova(lm(y ~ w))
'   bartlett.test(y, g); leveneTest(y, g, center=mean / median)
'   tapply(y, g, sd); tapply(abs(y - ave(y, g)), g, mean)
'   wilcox.test(y[w=="A"], y[w=="B"], exact=FALSE, correct=TRUE) (the tie-adjusted row)
'   kruskal.test(y, w); chisq.test(table(w, y > median(y)), correct=FALSE)
'   a <- c(9.55,10.43,10.982,9.295,9.381,8.147,9.726)
'   b <- c(12.489,16.659,13.555,11.382,9.076,6.897,9.454,9.756,12.9,10.899,13.931,7.524)
'   t.test(a, b, var.equal=TRUE / FALSE); var.test(b[1:7], a);
'   bartlett.test and leveneTest on c(a, b[1:7]) in two groups
'   wilcox.test(a, b, exact=FALSE, correct=TRUE); kruskal.test(list(a, b))
'   chisq.test(table(rep(1:2, c(7, 12)), c(a, b) > median(c(a, b))), correct=FALSE)
wfcreate u 54
series y
y.fill 26,30,54,25,70,52,51,26,67,18,21,29,17,12,18,35,30,36,36,21,24,18,10,43,28,15,26,27,14,29,19,29,31,41,20,44,42,26,19,16,39,28,21,39,29,20,21,24,17,13,15,15,16,28
series wool = @obsnum > 27
series tension
tension.fill 0,0,0,0,0,0,0,0,0,1,1,1,1,1,1,1,1,1,2,2,2,2,2,2,2,2,2,0,0,0,0,0,0,0,0,0,1,1,1,1,1,1,1,1,1,2,2,2,2,2,2,2,2,2
show y.testby(mean) wool
show y.testby(var) tension
show y.testby(med) wool
smpl 1 12
series a
a.fill 9.55,10.43,10.982,9.295,9.381,8.147,9.726
series b
b.fill 12.489,16.659,13.555,11.382,9.076,6.897,9.454,9.756,12.9,10.899,13.931,7.524
group grp a b
show grp.testbtw(mean)
show grp.testbtw(var,c)
show grp.testbtw(med)
