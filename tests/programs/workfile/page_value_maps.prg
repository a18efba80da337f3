' Value maps and estimation objects carried into new pages. PAGESTACK gives
' a stacked member the map of its first member and a repeated series its
' own, copying the map object into the new page; PAGEUNSTACK names the
' unstacked series by the identifier's map labels (US, UK) and gives them
' the map of the unstacked series; PAGECOPY copies an equation, which fits
' on the new page, and DATAONLY leaves it behind. Expected labels from
' Python 3 with the map as a dict:
'   m = {1: 'small', 2: 'medium', 3: 'large'}; us = [1, 2, 3]; uk = [3, 2, 1]
'   [m[v] for v in us + uk]; [m[v] for v in [1, 2, 3] * 2]      (SIZE, CONS)
' and the fit from R: fitted(lm(c(1, 4, 9) ~ c(1, 2, 3)))
'   0.66666666666666652 4.66666666666666696 8.66666666666666607
' tolerance: 1e-9
%tmp = @temppath
wfcreate(wf=stacks, page=wide) u 3
valmap sizes
sizes.append 1 small 2 medium 3 large
series sizeus = @obsnum
series sizeuk = 4 - @obsnum
series cons = @obsnum
series sq = @obsnum^2
sizeus.map sizes
sizeuk.map sizes
cons.map sizes
pagestack(page=long) us uk @ size? cons
alpha lab = @map(size)
alpha labc = @map(cons)
group g id01 size lab labc
show g
valmap cmap
cmap.append 1 us 2 uk
series cid = 1 + (@obsnum > 3)
series t = @mod(@obsnum - 1, 3) + 1
cid.map cmap
pageunstack(page=back) cid t @ size
alpha lus = @map(sizeus)
alpha luk = @map(sizeuk)
group h t lus luk
show h
pageselect wide
output(t) {%tmp}/page-value-maps
equation eq1.ls sq c sizeus
output off
pagecopy(page=copied)
eq1.fit f
vector v = @convert(f)
!a = v(1)
!b = v(2)
!c = v(3)
shell echo {!a} {!b} {!c}
pageselect wide
pagecopy(page=dataonly, dataonly)
show eq1
