' A series of a page dated by a date series with gaps (the years 2000,
' 2001, 2004 and 2005) is stored in a database on the regular annual
' calendar, with missing values in the years of the gaps (sqlite3 shows
' 2000-2005, six observations), and comes back into an annual page at its
' dates; an alpha series is spread the same way with empty texts. A group
' of both stored with G=T as one record spreads its series alike (2000-2005,
' six observations) and brings them back the same. On a panel dated by a
' date series (two firms of three years) a series is stored undated from
' its first value to its last (observations 2-6) and comes back by number;
' a group of both stored with G=T is one undated record over the whole page
' (1-6).
' Expected values by hand: 1 and 2 in 2000 and 2001, 3 and 4 in 2004 and 2005.
%tmp = @temppath
shell mkdir {%tmp}/store-irregular
dbcreate {%tmp}/store-irregular/ir
wfcreate(wf=w, page=u) u 4
series yr = @recode(@trend = 0, 2000, @recode(@trend = 1, 2001, @recode(@trend = 2, 2004, 2005)))
series dd = @dateval(@str(yr) + "-01-01")
pagestruct(freq=a) @date(dd)
series x = @trend + 1
alpha t = "y" + @str(yr)
store(d={%tmp}/store-irregular/ir) x t
shell sqlite3 {%tmp}/store-irregular/ir.odb "select name, freq, start, ""end"", obs from records order by name"
pagecreate(page=a) a 1999 2006
fetch(d={%tmp}/store-irregular/ir) x t
write {%tmp}/store-irregular/a.txt x t
shell cat {%tmp}/store-irregular/a.txt
pageselect u
group g x t
store(g=t, d={%tmp}/store-irregular/ir) g
shell sqlite3 {%tmp}/store-irregular/ir.odb "select name, type, freq, start, ""end"", obs from records where name = 'G'"
pagecreate(page=b) a 1999 2006
fetch(d={%tmp}/store-irregular/ir) g
write {%tmp}/store-irregular/b.txt x t
shell cat {%tmp}/store-irregular/b.txt
pagecreate(page=p) u 6
series firm = 1 + @floor(@trend / 3)
series yr = 2000 + @trend - 3 * @floor(@trend / 3)
series year = @makedate(yr, "yyyy")
series z = @recode(@trend = 0, na, @trend * 10)
alpha s = @recode(@trend < 5, "s" + @str(@trend), "")
pagestruct firm @date(year)
store(d={%tmp}/store-irregular/ir) z s
shell sqlite3 {%tmp}/store-irregular/ir.odb "select name, freq, start, ""end"", obs from records where name in ('Z', 'S') order by name"
pagecreate(page=un) u 6
fetch(d={%tmp}/store-irregular/ir) z s
write {%tmp}/store-irregular/u.txt z s
shell cat {%tmp}/store-irregular/u.txt
pageselect p
group gp z s
store(g=t, d={%tmp}/store-irregular/ir) gp
shell sqlite3 {%tmp}/store-irregular/ir.odb "select name, type, freq, start, ""end"", obs from records where name = 'GP'"
pagecreate(page=un2) u 6
fetch(d={%tmp}/store-irregular/ir) gp
write {%tmp}/store-irregular/u2.txt z s
shell cat {%tmp}/store-irregular/u2.txt
