' A group's spreadsheet frozen into a table and shown: the rule under the
' heading is as wide as the rules above and below it (the frozen copy keeps
' a column that is not displayed, and its rule cells stop at the table's
' width).
wfcreate u 3
series x = @trend
series y = @trend * 2
group g x y
freeze(tg) g.sheet
show tg
