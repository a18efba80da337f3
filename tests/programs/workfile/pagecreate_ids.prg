' PAGECREATE from identifier series as a program uses it: the union and
' the intersection of the identifiers {1, 2} and {2, 3} of two pages give
' 3 and 1 observations; IDCROSS of 3 firms with 4 years gives 12, every
' firm with every year in firm-major order; the dates of an annual page
' crossed with 2 firms, 2 firms crossed with the quarters 2000Q1 to
' 2000Q3, the union of years read as dates on two pages (the date series
' read on the source pages leaves them again); and the errors
' (pagecreate_ids_body.txt).
' Expected rows, from numpy and pandas:
'   /usr/bin/python3 -c "import numpy as np, pandas as pd; print(np.union1d([1, 2], [2, 3]), np.intersect1d([1, 2], [2, 3])); print(pd.MultiIndex.from_product([['f1', 'f2', 'f3'], [2001, 2002, 2003, 2004]]).to_frame(index=False))"
'   /usr/bin/python3 -c "import numpy as np, pandas as pd; print(pd.MultiIndex.from_product([['f1', 'f2'], pd.period_range('2001', '2003', freq='A')])); print(pd.MultiIndex.from_product([['f1', 'f2'], pd.period_range('2000Q1', '2000Q3', freq='Q')])); print([pd.Timestamp(str(y)).toordinal() - 1 for y in np.union1d([2001, 2002, 2003], [2003, 2004])])"
wfcreate(wf=ids, page=a) u 2
series id = @obsnum
pagecreate(page=b) u 2
series id = @obsnum + 1
pagecreate(idunion, page=u) id @srcpage a b
show id
pagecreate(idintersect, page=i) id @srcpage a b
show id
pagecreate(page=firms) u 3
alpha firm = "f" + @str(@obsnum)
pagecreate(page=years) u 4
series year = 2000 + @obsnum
pagecreate(idcross, page=panel) firm year @srcpage firms years
group g firm year
show g
wfcreate(wf=dated, page=years) a 2001 2003
series v = @obsnum
pagecreate(page=firms) u 2
alpha firm = "f" + @str(@obsnum)
pagecreate(idcross, page=dcross) @date firm @srcpage years firms
group g firm
show g
pagecreate(idcross, page=rcross) firm @srcpage firms @range(q, 2000q1, 2000q3)
show firm
wfcreate(wf=obs, page=a) u 3
vector(3) vy
vy.fill 2001, 2002, 2003
mtos(vy, yr)
pagecreate(page=b) u 2
vector(2) vz
vz.fill 2003, 2004
mtos(vz, yr)
pagecreate(idunion, page=u) @date(yr) @srcpage a b
show dateid
pageselect a
!has = @isobject("dateid")
shell echo {!has}
wfselect ids
run(20) pagecreate_ids_body.txt
