' A factor of 201 categories across the panels is refused: at most 200
' graphs come out of one categorization.
wfcreate u 201
series id = @trend
series y = @trend * 2
bar(n=g1, contract=mean) y across(id, bintype=none)
