' DELETE and RENAME of objects named with their page (page\name), from
' another page: the current page stays current, and the named page's
' objects are deleted or renamed.
wfcreate(wf=w1, page=p1) u 3
scalar keep
pagecreate(page=p2) u 3
scalar b1
scalar b2
scalar c1
c1 = 7
pageselect p1
run(20) delete_pages_body.txt
