' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' On a panel page no lag product crosses from one cross-section into the
' next: two cross-sections 1, 2, 3, 4 and 4, 3, 2, 1 (mean 2.5) have c_0 =
' 10, c_1 = 1.25 + 1.25 and c_2 = -1.5 - 1.5 (a single series of eight
' would add 1.5 x 1.5 to c_1), so AC 0.25 and -0.3, PAC 0.25 and (-0.3 -
' 0.25^2) / (1 - 0.25^2), and by R 4.2: q1 <- 80 * 0.25^2 / 7;
' q2 <- q1 + 80 * 0.09 / 6; pchisq(c(q1, q2), 1:2, lower.tail=FALSE).
%tmp = @temppath
wfcreate a 2001 2004 2
series x
x.fill 1, 2, 3, 4, 4, 3, 2, 1
shell mkdir -p {%tmp}/stats-panel
output(t) {%tmp}/stats-panel/views
pon
x.correl(2)
poff
output off
shell cat {%tmp}/stats-panel/views.txt
