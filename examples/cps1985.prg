' Wages of 534 US workers from the 1985 Current Population Survey: a
' Mincer wage equation (log wage on schooling, experience and its square,
' with dummies for women and union members), White's test for
' heteroskedasticity and the same equation with White standard errors.
' Run: ostrel cps1985.prg

%file = @runpath + "/data/cps1985.csv"
wfopen %file

series lwage = log(wage)
series female = (gender = "female")
series member = (union = "yes")
series exper2 = experience^2

equation mincer.ls lwage c education experience exper2 female member
mincer.white
equation mincer_h.ls(h) lwage c education experience exper2 female member
