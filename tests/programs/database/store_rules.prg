' mask: Last updated: [0-9/]+ - [0-9:]+
' The rules of STORE and FETCH in a program: FETCH A B C from a database
' holding only B reports one error 478 with the count 2 and both missing
' names; STORE X* stores every object whose name begins with X and a
' pattern without a match is error 6; STORE(P) leaves a stored object
' untouched; storing a series over a stored one merges by default (2000-2005
' into a stored 1990-2002 gives 1990-2005 with the new 2000-2002 values),
' and a matrix is overwritten. Individual files: a series goes into its
' ".DB" text file (a series whose only value is the first observation
' keeps it) and merges into it (2004-2006 into a stored 2001-2003 gives
' 2001-2006), GDP.DB is found before GDP.DBG (the group's file holds its series, so no
' GDP2.DB is written), a matrix comes back from its
' single-object file, a ".DB" file named 1BAD comes in as _1BAD (with
' NOTIFYILLEGAL the name dialog asks, which a batch run cannot answer), and
' a ".DB" file with frequency -3 is error 43.
' Groups: G=D stores only the members, G=L only the definition, a plain
' FETCH brings the group with its members, UPDATE replaces them without
' asking, and FETCH(G=L) needs the members in the page.
' Expected values by hand: the merged series is the year for 1990-1999
' and 100 + year - 1990 for 2000-2005; 1/3, 2/3 and 1 for CPI in
' 2001-2003 and 10 + (year - 2003) for 2004-2006; the group
' sums 3 * 2 and, after the update, 3 * 20; 1BAD holds 3 and 4.
%tmp = @temppath
shell mkdir {%tmp}/store-rules
run(40) store_rules_body.txt
