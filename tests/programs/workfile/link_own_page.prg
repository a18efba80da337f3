' LINKTO of a series of the link's own page is no error: the link is made
' without values, its view says why, and a formula reads it as missing
' values; the program goes on.
wfcreate(wf=w1, page=p1) u 3
series x = 1
link own.linkto p1::x
link back.linkto p1\x
output(t) link_own_page_view
print own
output off
shell cat link_own_page_view.txt
shell rm -f link_own_page_view.txt
series y = own + back
write(nonames) link_own_page_y.txt y
shell cat link_own_page_y.txt
shell rm -f link_own_page_y.txt
shell echo done
