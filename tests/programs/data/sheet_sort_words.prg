' The SORT word of a spreadsheet view typed in lower case, as a user types
' it: the group's rows by Y descending (10 5 3 2 1 at observations 2 1 3 4
' 5), then by X; the series' rows in reverse observation order. A word
' other than SORT leaves the order as it was.
wfcreate u 5
series x = @obsnum
series y = 6 - @obsnum
y(2) = 10
group g x y
show g.sheet sort(-y)
show g.sheet y
show g.sheet +sort(x)
show y.sheet sort(-obs)
