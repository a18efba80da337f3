' mask: Date: [0-9/]+ +Time: [0-9:]+
' STORE and FETCH of other objects than numeric series, in a database and
' in single-object files: an alpha series, a sample with its condition, a
' value map, an estimated equation and a symmetric matrix come back equal;
' an alpha series is stored without its empty texts at either end.
' Expected values by hand: the sample 1991-1993 with @TREND > 1 holds the
' two years 1992-1993; Y = 1 + 2 * @TREND fits exactly with the coefficients 1
' and 2 and R-squared 1; the symmetric matrix holds 4 at (2, 1) and (1, 2).
%tmp = @temppath
shell mkdir {%tmp}/store-objects
dbcreate {%tmp}/store-objects/objs
wfcreate(wf=w, page=a) a 1990 1994
alpha name = "n" + @str(@trend)
sample s1 1991 1993 if @trend > 1
valmap vm
vm.append 1 one
vm.append 2 two
series y = @trend * 2 + 1
equation eq2.ls(noprint) y c @trend
sym(2) sy = 3
sy(2, 1) = 4
alpha inner = @recode(@trend > 0 and @trend < 4, "t" + @str(@trend), "")
store(d={%tmp}/store-objects/objs) name s1 vm eq2 sy inner
shell sqlite3 {%tmp}/store-objects/objs.odb "select name, type, start, ""end"" from records order by name"
pagecreate(page=b) a 1990 1994
fetch(d={%tmp}/store-objects/objs) name s1 vm eq2 sy inner
write {%tmp}/store-objects/name.txt name inner
shell cat {%tmp}/store-objects/name.txt
smpl s1
!n = @obssmpl
smpl @all
!c1 = eq2.@coefs(1)
!c2 = eq2.@coefs(2)
!r2 = eq2.@r2
!s21 = sy(2, 1)
!s12 = sy(1, 2)
shell echo {!n} {!c1} {!c2} {!r2} {!s21} {!s12}
show vm
store {%tmp}/store-objects/name {%tmp}/store-objects/s1 {%tmp}/store-objects/sy
shell cd {%tmp}/store-objects && ls
pagecreate(page=c) a 1990 1994
fetch {%tmp}/store-objects/name {%tmp}/store-objects/s1 {%tmp}/store-objects/sy
write {%tmp}/store-objects/name2.txt name
shell cat {%tmp}/store-objects/name2.txt
smpl s1
!n = @obssmpl
smpl @all
!s21 = sy(2, 1)
shell echo {!n} {!s21}
