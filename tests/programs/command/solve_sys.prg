' SOLVE and SYS address a model or a system of the page by name: a name
' held by an object of another type is refused, a name the page lacks
' is read from its object file (here there is none), and a missing name is
' incomplete.
wfcreate(wf=w1) u 3
matrix(2,2) m1
run(20) solve_sys_body.txt
