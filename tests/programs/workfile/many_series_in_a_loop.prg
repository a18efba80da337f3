' A page of 3000 series made in a loop, their names in numbers' order (so
' most sort well inside the page's list): names deleted by a pattern and
' renamed are gone at once, the others found, and the page saved and
' opened again holds the same names. Expected values by hand: S2? matches
' S20 ... S29 only, S1500 is renamed T1500, each series holds its number
' at its 3 observations.
%tmp = @temppath
wfcreate u 3
for !i = 1 to 3000
  series s{!i} = !i
next
delete s2?
rename s1500 t1500
!a = @isobject("s1500")
!b = @isobject("t1500")
!c = @isobject("s25")
!d = @isobject("s250")
!e = @sum(s2999)
shell echo {!a} {!b} {!c} {!d} {!e}
wfsave {%tmp}/many.wf1
wfclose
wfopen {%tmp}/many.wf1
!f = @isobject("s3000")
!g = @isobject("t1500")
!h = @isobject("s29")
!k = @sum(s3000)
shell echo {!f} {!g} {!h} {!k}
