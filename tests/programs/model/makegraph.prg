' MAKEGRAPH of a model after a stochastic solve: the graph of the mean
' with its band of two standard deviations is stored in the page; a listed
' name that is no variable of the model stops the program with error 6.
wfcreate(wf=mgraph) a 2001 2012
series x = @trend/10
series y = 1
smpl 2002 2012
y = 0.5*y(-1) + x + @sin(@trend)
smpl @all
model m1
m1.append y = 0.5*y(-1) + x
smpl 2009 2012
m1.stochastic(r=50)
m1.solve(s=s)
m1.makegraph(s=s, a) g1 @endog
!ok = @isobject("g1")
shell echo graph made: {!ok}
m1.makegraph(g=s) g2 y nothere
