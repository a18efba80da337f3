' MAKEENDOG stores the endogenous series of a system as a group under a
' name typed in either case, and ENDOG, typed, shows their sheet where the
' command stands. The values are those the series are made of:
' Y1 = t + 1, Y2 = 2 - t (t = 0 ... 3).
wfcreate u 4
series x = @trend
series y1 = 1 + x
series y2 = 2 - x
system s1
s1.append y1 = c(1) + c(2)*x
s1.append y2 = c(3) + c(4)*x
s1.makeendog grp1
show grp1
s1.makeendog GRP2
show grp2
s1.endog
