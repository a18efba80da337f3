' US macroeconomic data, 1950Q1-2000Q4 (Greene's data): a unit root test
' of log GDP, a VAR of GDP and consumption growth, and Granger causality
' between them.
' Run: ostrel usmacrog.prg

%file = @runpath + "/data/usmacrog.csv"
wfopen %file
pagestruct(freq=q, start=1950q1)

series lgdp = log(gdp)
lgdp.uroot(adf, trend, lag=4)

series dlgdp = dlog(gdp)
series dlcons = dlog(consumption)
var growth.ls 1 2 dlgdp dlcons
group g dlgdp dlcons
g.cause(2)
