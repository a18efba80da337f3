' Klein's model I of the US economy, 1920-1941: three behavioural
' equations (consumption, investment, private wages) estimated as a system
' by two-stage and three-stage least squares, with the exogenous and
' predetermined variables as instruments.
' Run: ostrel klein.prg

%file = @runpath + "/data/klein.csv"
wfopen %file
smpl 1921 1941

system klein
klein.append consump = c(1) + c(2)*corpprof + c(3)*corpproflag + c(4)*wages
klein.append invest = c(5) + c(6)*corpprof + c(7)*corpproflag + c(8)*capitallag
klein.append privwage = c(9) + c(10)*gnp + c(11)*gnplag + c(12)*trend
klein.append inst govexp taxes govwage trend capitallag corpproflag gnplag

klein.tsls
klein.3sls
