' A symbolic link planted where a save once put its temporary file (a dot,
' the file name, ".tmp-" and the process number) is neither followed nor
' taken for a leftover of a dead process: the file it points at keeps its
' contents and the saved workfile is a plain file that opens again. A link
' planted under the number of a process that has ended is removed, and what
' it pointed at stays as it was.
%tmp = @temppath
shell mkdir {%tmp}/planted-link
cd {%tmp}/planted-link
shell echo precious > victim && ln -s victim .w.wf1.tmp-$PPID
shell true & wait; ln -s victim .w.wf1.tmp-$!
wfcreate u 3
series x = @trend
wfsave w
shell cat victim; test -L w.wf1 && echo w.wf1 is a link || echo w.wf1 is a plain file
shell ls -A | grep -c tmp-
wfclose
wfopen w
!n = @sum(x)
shell echo reopened, sum of x {!n}
