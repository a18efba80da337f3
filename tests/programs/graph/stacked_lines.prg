' Stacked line graphs, from the LINE command and from a group's line view:
' each series is drawn at the sum of itself and the series before it. The
' graphs are saved as EPS and read back by the independent EPS reader of
' the test support, which gives how far the second line (red) climbs
' against the first (blue). Expected: with b equal to a, the stacked b is
' drawn at a + b = 2a and so climbs twice as far (2.00); unstacked the two
' lines coincide (1.00); with k constant, the stacked k runs parallel to a
' (1.00).
wfcreate u 1 6
series a = 10 + @trend
series b = a
series k = 5
line(s, n=g1) a b
g1.save(t=eps, w=6, h=4) stacked_lines_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/eps_line_rises.py" stacked_lines_out.eps 0,0,1 1,0,0
line(n=g2) a b
g2.save(t=eps, w=6, h=4) stacked_lines_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/eps_line_rises.py" stacked_lines_out.eps 0,0,1 1,0,0
group ak a k
freeze(g3) ak.line(s)
g3.save(t=eps, w=6, h=4) stacked_lines_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/eps_line_rises.py" stacked_lines_out.eps 0,0,1 1,0,0
shell rm -f stacked_lines_out.eps
