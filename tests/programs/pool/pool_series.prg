' A pool of three cross-sections: identifiers and a group added, GENR and
' MAKESTATS over the pool series, the pool saved and opened again with its
' identifiers and group, DROP (of an identifier typed in lower case), and GENR that computes every cross-section
' before it reports the log of a non-positive number. The row means and
' standard deviations of XUS, XJP and XUK are pandas':
' /usr/bin/python3 -c "import pandas as pd; d=pd.DataFrame({'US':[0,1,2,3],
' 'JP':[0,10,20,30],'UK':[3,2,1,0]}); print(d.mean(axis=1).tolist(),
' d.std(axis=1).tolist())" gives 1, 4.333333, 7.666667, 11 and 1.732051,
' 4.932883, 10.69268, 16.52271.
%tmp = @temppath
wfcreate u 4
series xus = @trend
series xjp = @trend * 10
series xuk = 3 - @trend
pool p us jp
p.add UK @GROUP ASIA JP UK
%a = p.@idname(3)
!n = p.@ncross
shell echo {%a} {!n}
p.genr y? = x? * 2 + @ingrp(ASIA)
group g yus yjp yuk
show g
p.makestats x? @ mean sd
group s xmean xsd
show s
wfsave {%tmp}/pool-series.wf1
wfclose
wfopen {%tmp}/pool-series.wf1
shell rm -f {%tmp}/pool-series.wf1
%b = p.@idname(1)
%c = p.@idname(3)
!m = p.@ncross
shell echo {%b} {%c} {!m}
p.drop jp
show p
p.genr w? = log(x? - 1)
shell echo {@elem(wuk, "1")} not reached
