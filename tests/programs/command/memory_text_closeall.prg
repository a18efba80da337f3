' mask: \b[0-9a-f]{16}\b
' mask: \d+
' FREMEM writes the memory report (its figures and addresses masked: they
' are the process's own), CLOSEALL closes every window there is (none in a
' batch run) without complaint, and TEXT declares an empty text object,
' keeps one it finds under the name and refuses a name that holds another
' type (error 83 logged while the run goes on).
fremem
closeall
wfcreate(wf=t) u 5
text t1
text t1
show t1
series s
run(5) memory_text_closeall_body.txt
