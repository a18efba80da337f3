' A group stored with G=T is one record that holds the group and its
' series (sqlite3 lists G1 alone), and FETCH brings back both, the series
' through the fetch's frequency conversion (C=S sums the months of each
' quarter); FETCH(G=D) of it brings the series alone, FETCH(G=L) the
' definition alone. In a file of its own a group is always stored so:
' STORE of G1 writes G1.DBG and no file for each series, and FETCH of the
' file brings the group with its series. A group of a formula alone is
' error 427 in the one-object form.
' Expected values by hand: A = 1 ... 6 and B = 10 * A over 2000M01-2000M06;
' the quarterly sums are 6 and 15 for A, 60 and 150 for B; the means 2 and
' 5 for A; the page's own B of 1s sums to 2 beside the definition alone.
%tmp = @temppath
shell mkdir {%tmp}/store-group
run(10) store_group_body.txt
