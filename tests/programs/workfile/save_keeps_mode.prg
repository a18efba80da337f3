' A file the user made private stays private when it is saved again, by
' WFSAVE (and its backup, the old file under a second name) and by WRITE; a
' workfile that is a symbolic link is saved into the file the link points
' at, whose backup stays beside it, and the link stays a link.
%tmp = @temppath
shell mkdir -p {%tmp}/save-mode/data
cd {%tmp}/save-mode
wfcreate u 3
series x = @trend
wfsave w
write w.txt x
shell chmod 600 w.wf1 w.txt
x = x + 1
wfsave w
write w.txt x
shell stat -c "%a %n" w.wf1 w.~f1 w.txt
shell cat w.txt
shell mv w.wf1 data/real.wf1 && rm w.~f1 && ln -s data/real.wf1 w.wf1
x = x + 1
wfsave w
shell test -L w.wf1 && echo w.wf1 is still a link; ls data; stat -c "%a %n" data/real.wf1
wfclose
wfopen w
!n = @sum(x)
shell echo reopened through the link, sum of x {!n}
