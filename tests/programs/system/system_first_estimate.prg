' A system's estimation shows its output where the command stands, the
' first estimate of a system that no window shows as much as any later
' one: here into OUTPUT's file, whose method lines are counted (one per
' estimate).
%tmp = @temppath
wfcreate u 6
series x = @trend
series y1 = 1 + x + @recode(@trend = 2, 0.5, 0)
series y2 = 2 - x + @recode(@trend = 3, 0.5, 0)
system s1
s1.append y1 = c(1) + c(2)*x
s1.append y2 = c(3) + c(4)*x
output(t) {%tmp}/first
s1.ls
output off
shell grep -c "Estimation Method: Least Squares" {%tmp}/first.txt
output(t) {%tmp}/second
s1.sur
s1.ls
output off
shell grep -c "Estimation Method" {%tmp}/second.txt
