' The errors of LINK and LINKTO: no source, a source without its page, an
' odd list of identifiers, marks that do not pair, an unknown contraction,
' a conversion letter that names no contraction in a match merge, a bad
' conversion letter, and a LINK of a name that is another object. A
' failed specification leaves no new link behind and an existing link as
' it was; a link that cannot be performed says why in its views.
wfcreate(wf=w1, page=p1) u 4
series x = 1
series id = 1
pagecreate(page=p2) u 4
series id = 1
run(20) link_errors_body.txt
