' mask: \d\d/\d\d/\d\d - \d\d:\d\d
' The label view of an object, its description table: shown, frozen into a
' table and shown from there, and as the LABEL procedure's view with no
' text. The rows are fixed: heading, name, display name, last update,
' description, source, units, remarks, and the history after one empty
' line when the object has any.
wfcreate(wf=l) u 5
series x = @trend
x.label(d) Trend from zero
x.label(s) Generated
x.label(u) Count
x.label(r) First remark
show x.label
freeze(tl) x.label
show tl
x.label
text t1
show t1.label
