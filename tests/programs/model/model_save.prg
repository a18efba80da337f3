' A model saved in a workfile comes back with its text, its scenarios and
' its solve options: after the reopen the scenario "Mine" (suffix _M) is
' still active and the stored options still round to 3 digits, so
' y = 2*x + 0.12345 solves to 2.12 at x = 1 and 4.12 at x = 2.
%tmp = @temppath
shell mkdir {%tmp}/model-save
wfcreate(wf=keep) u 2
vector(2) vx
vx.fill 1, 2
mtos(vx, x)
model m
m.append y = 2*x + 0.12345
m.scenario(n, a=_m) Mine
m.solveopt(g=3)
wfsave {%tmp}/model-save/keep.wf1
wfclose
wfopen {%tmp}/model-save/keep.wf1
m.solve
stom(y_m, vy)
!a = vy(1)
!b = vy(2)
shell echo {!a} {!b}
output(t) {%tmp}/model-save/text
print m.text
output off
shell tr -d "\r" < {%tmp}/model-save/text.txt
