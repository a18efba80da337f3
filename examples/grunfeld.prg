' Grunfeld's investment data: 10 US firms observed over 20 years
' (1935-1954). Investment is explained by the firm's market value and its
' stock of capital; pooled, fixed effects and random effects estimates,
' and a Hausman test between the last two.
' Run: ostrel grunfeld.prg

%file = @runpath + "/data/grunfeld.csv"
wfopen %file
' A panel: firms by years.
pagestruct firm @date(year)

equation pooled.ls inv c value capital
equation fixed.ls(cx=f) inv c value capital
equation random.ls(cx=r) inv c value capital
' Are the random effects uncorrelated with the regressors?
random.ranhaus
