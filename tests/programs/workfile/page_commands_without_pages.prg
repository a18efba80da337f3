' stdin
' Once the workfile's only page is deleted the workfile has no data page,
' and every command that works on the active page says so; none of them
' reads the page that is gone. A new page then makes the workfile usable
' again.
wfcreate(wf=w2, page=p1) q 1990q1 2001q4
pagedelete p1
pagecopy(page=p2)
pagecopy(bylink, page=p2)
wfextract x
pageappend w2
pagecontract 1990q1 1995q4
pagestack x? @ y?
pageunstack a b @ x
pagecreate(page=p3) a 1990 1992
series x = @trend
show x
exit
