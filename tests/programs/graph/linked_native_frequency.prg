' A line graph of a group on a monthly page that holds a series linked
' from an annual page: by default the link is drawn at its own (native)
' frequency, each year's point at the middle of its twelve months; with WF
' it is converted to the page's months first and drawn as one more
' monthly line. The graphs are saved as EPS and read back by the
' independent EPS reader of the test support, which gives each point of
' the link's line (red) in months from the first month of the page's line
' (blue). Expected: a year spans months 0 to 11 of itself, so its middle
' stands at 12 k + 5.5 for year k (k = 0 ... 5); converted, the link has
' a point on every month, the first at 0 and the last at 71.
wfcreate(wf=linkedfreq, page=a) a 2000 2005
series ay = @trend^2
pagecreate(page=m) m 2000m1 2005m12
series my = (@trend/12)^2 + @sin(@trend/2)
link la.linkto a::ay
group h my la
freeze(native) h.line
native.save(t=eps, w=6, h=4) linked_native_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/eps_line_positions.py" linked_native_out.eps 0,0,1 1,0,0
freeze(converted) h.line(wf)
converted.save(t=eps, w=6, h=4) linked_wf_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/eps_line_positions.py" linked_wf_out.eps 0,0,1 1,0,0 | awk "NR == 1 || NR == 72"
shell rm -f linked_native_out.eps linked_wf_out.eps
