' GROUP declares a group of series and expressions (an item listed twice
' is two members), WRITE writes its members, a second GROUP of the same
' name replaces the members, DATA makes the series it names that do not
' exist, and a group name taken by another type is refused.
' Expected values: Rscript -e 'sprintf("%.15g", log(c(1,4,9)))'
wfcreate(wf=w1) u 3
vector(3) v
v(1) = 1
v(2) = 4
v(3) = 9
mtos(v, x)
group g x x log(x)
%tmp = @temppath
%dir = %tmp + "/prg-group"
shell mkdir {%dir}
write {%dir}/g.txt g
shell cat {%dir}/g.txt
group g x
write {%dir}/g2.txt g
shell cat {%dir}/g2.txt
data x newser
write {%dir}/d.txt newser
shell cat {%dir}/d.txt
shell rm -r {%dir}
matrix(2,2) m
group m x
