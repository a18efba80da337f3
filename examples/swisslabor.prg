' Labour force participation of 872 Swiss women (1981): a probit of
' participation on non-labour income, age and its square, schooling,
' young and older children, and a dummy for foreign women.
' Run: ostrel swisslabor.prg

%file = @runpath + "/data/swisslabor.csv"
wfopen %file

series part = (participation = "yes")
series foreigner = (foreign = "yes")
series age2 = age^2

equation participation_probit.binary(d=n) part c income age age2 education youngkids oldkids foreigner
equation participation_logit.binary(d=l) part c income age age2 education youngkids oldkids foreigner
