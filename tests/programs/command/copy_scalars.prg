' COPY of a scalar: the copy holds the source's value and is an object of
' its own (a later change of the source leaves it alone), replaces a
' scalar whose name is taken, and arrives in another page by name.
' Expected: the values assigned, 2.5 and -0.125 (exact in binary).
wfcreate(wf=w1, page=a) u 4
scalar s = 2.5
copy s s2
s = -0.125
!v = s2
shell echo {!v}
scalar s3 = 1
copy s s3
!v = s3
shell echo {!v}
pagecreate(page=b) u 2
copy a\s2 b\t
pageselect b
!v = t
shell echo {!v}
