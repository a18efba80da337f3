' PAGECREATE from identifier series as a program uses it: the union and
' the intersection of the identifiers {1, 2} and {2, 3} of two pages give
' 3 and 1 observations; IDCROSS of 3 firms with 4 years gives 12, every
' firm with every year in firm-major order; and the errors
' (pagecreate_ids_body.txt).
' Expected rows, from numpy and pandas:
'   /usr/bin/python3 -c "import numpy as np, pandas as pd; print(np.union1d([1, 2], [2, 3]), np.intersect1d([1, 2], [2, 3])); print(pd.MultiIndex.from_product([['f1', 'f2', 'f3'], [2001, 2002, 2003, 2004]]).to_frame(index=False))"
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
run(20) pagecreate_ids_body.txt
