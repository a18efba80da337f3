' mask: Date: [0-9/]+   Time: [0-9:]+
' SHOW of a workfile or of a page writes the workfile window's list: the
' range and sample, then each object's name, type and, for a series, the
' first line of its label; the workfile is named without the extension of
' its file; saving a shown graph writes its file without a word.
%tmp = @temppath
wfcreate(wf=macro) q 1990q1 1999q4
series gdp = 100 + @trend
gdp.label(d) Gross domestic product
gdp.label(r) second line of remarks
scalar s1 = 2
alpha a1 = "q"
show macro
pagecreate(page=annual) a 1990 1999
series z = 1
show untitled
show annual
wfstats
graph g1.line z
g1.save(t=png) {%tmp}/workfile-list-g1.png
