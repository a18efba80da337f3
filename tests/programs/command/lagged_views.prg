' A lagged or led series in SHOW, FREEZE and a group's spreadsheet shows
' the shifted values under the name as written, NA where the shift runs
' past the page. Expected values:
'   /usr/bin/python3 -c 'import pandas as pd; x=pd.Series([1.,2,3,4]); print(pd.DataFrame({"x":x,"x(-1)":x.shift(1),"x(1)":x.shift(-1),"x(-2)":x.shift(2)}))'
wfcreate q 2000 2000
series x = @trend + 1
show x(-1)
freeze(lagged) x(-1)
show lagged
group g x x(-1) x(1)
show g
show x x(-2)
