' COPY within a page of the objects that estimation, output and models
' make: each copy is an object of its own, equal to its source when made
' and left alone by later changes of the source. An equation's copy keeps
' its estimates, a VAR's copy its residuals, a table's copy its cells, a
' spool's copy its members, the copies of a model, system, state space and
' likelihood their specification text, and a pool's copy its identifiers;
' a graph's copy takes a text of its own. A pattern copies every match;
' NOERR lets a missing source pass, without it the error is reported.
' Expected: the regression of Y = 1 + 2*X + E, E alternating 0.5 and -0.5,
' on C and X, as R gives it (the estimation's output and the copy's slope
' and observation count):
'   Rscript -e 'x<-0:19; y<-1+2*x+ifelse(x%%2==0,0.5,-0.5); m<-lm(y~x); print(summary(m), digits=7); print(coef(m), digits=15); cat(mean(y), sd(y), sum(resid(m)^2), "\n"); ll<-as.numeric(logLik(m)); cat(ll, -2*ll/20+4/20, -2*ll/20+2*log(20)/20, -2*ll/20+4*log(log(20))/20, "\n"); library(lmtest); print(dwtest(m)$statistic, digits=7)'
' The two VARs' residuals are the same series (difference 0), 19
' observations after the one lag.
' mask: Date: [0-9/]+ +Time: [0-9:]+
wfcreate(wf=w1) a 1990 2009
series x = @trend
series y = 1 + 2*x + @recode(@mod(@trend,2)=0, 0.5, -0.5)
equation e1.ls y c x
copy e1 e2
!b = e2.@coefs(2)
!n = e2.@regobs
shell echo {!b} {!n}
series w = @recode(@mod(@trend,3)=0, 1, 0) + @recode(@mod(@trend,2)=0, 2, 0)
series z = @recode(@mod(@trend,5)<2, 1, 0)
var v1
v1.ls(noprint) 1 1 w z
copy v1 v2
v1.makeresids a1 a2
v2.makeresids b1 b2
!d = @max(@abs(a1 - b1)) + @max(@abs(a2 - b2))
!n = @obs(b1)
shell echo {!d} {!n}
table(2,2) t1
t1(1,1) = "first"
copy t1 t2
t1(1,1) = "changed"
%s = t2(1,1)
shell echo {%s}
spool s1
s1.append t2
copy s1 s2
s2.extract(t3) t2
%s = t3(1,1)
shell echo {%s}
graph g1.line x y
copy g1 g2
g2.addtext "copied"
model m1
m1.append y = 1 + 2*x
copy m1 m2
m1.append z = x
show m2.text
system sys1
sys1.append y = c(1) + c(2)*x
copy sys1 sys2
sys1.append z = c(3)
show sys2.spec
sspace ss1
ss1.append @signal y = c(1) + sv1
ss1.append @state sv1 = sv1(-1) + [var = exp(c(2))]
copy ss1 ss2
show ss2.spec
logl ll1
ll1.append @logl lf
copy ll1 ll2
ll1.append lf = -0.5*(y - c(1) - c(2)*x)^2
show ll2.spec
pool p1 a b
copy p1 p2
p1.add c
show p2
copy sys* q*
show q1.spec
copy(noerr) nosuch n1
copy nosuch n1
