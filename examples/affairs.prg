' Fair's data on extramarital affairs (601 respondents): the number of
' affairs in the past year is zero for three quarters of them, so a tobit
' (a normal model censored at zero) is estimated.
' Run: ostrel affairs.prg

%file = @runpath + "/data/affairs.csv"
wfopen %file

affairs.stats
equation affairs_tobit.censored(d=n) affairs c age yearsmarried religiousness occupation rating
