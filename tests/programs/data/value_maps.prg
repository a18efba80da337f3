' Value maps typed as a user types them: a map declared and filled by
' APPEND (numbers, a half-open interval, an interval to minus infinity and
' a text value), numeric and alpha series attached by MAP, the labels and
' values the @MAP, @UNMAP and @UNMAPTXT functions give through it, its
' summary view, and a save and reopen that keeps the map and the series
' bound to it. The errors of APPEND and MAP, and MAKEMAP of an alpha series
' numbering its texts in order of appearance, follow in the body.
' mask: Date: [0-9/]+   Time: [0-9:]+
%tmp = @temppath
shell mkdir {%tmp}/valmaps
wfcreate u 6
valmap sizes
sizes.append 1 small 2 medium "[3,10)" large (-inf,0] none xl "extra large"
series x = @trend
x(6) = na
x.map sizes
alpha a = "small"
a(2) = "large"
a(3) = "extra large"
a(4) = "huge"
a.map sizes
alpha label = @map(x)
alpha code = @unmaptxt(a, sizes)
series value = @unmap(a, sizes)
alpha back = @map(code, sizes)
group g x label a code value back
write(t=txt) {%tmp}/valmaps/g.txt g
shell cat {%tmp}/valmaps/g.txt
output(t) {%tmp}/valmaps/stats
pon
sizes.stats
sizes.append "[5,20]" "overlaps large"
sizes.sheet
sizes.usage
poff
output off
shell cat {%tmp}/valmaps/stats.txt
wfsave {%tmp}/valmaps/vm.wf1
wfclose
wfopen {%tmp}/valmaps/vm.wf1
alpha again = @map(x)
group h x again
write(t=txt) {%tmp}/valmaps/h.txt h
shell cat {%tmp}/valmaps/h.txt
run(20) value_maps_body.txt
