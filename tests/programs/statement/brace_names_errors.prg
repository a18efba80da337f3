' A name with brace groups is checked again when its groups give another
' text: the first pass assigns A, the second names the reserved word LOG,
' which is refused.
wfcreate u 5
scalar a = 0
for %p a log
  {%p} = 1
next
