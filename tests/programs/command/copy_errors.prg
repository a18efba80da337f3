' The errors of COPY: a wildcard inside a destination name, a bad
' conversion letter, an unknown contraction, a conversion letter that
' names no statistic in a match merge, identifiers within one page, a
' date copy from an undated page, a missing identifier series and a page
' that does not exist. Each is reported and the program goes on.
wfcreate(wf=w1, page=p1) u 4
pagecreate(page=p2) u 4
pagecreate(page=q) q 2000q1 2000q4
run(20) copy_errors_body.txt
