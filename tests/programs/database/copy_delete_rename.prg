' The database forms of COPY, DELETE and RENAME in a program: COPY of a
' page's object into a database (under its own name or a new one, and a
' pattern into "db::"), between databases by pattern, and back into a
' page; DELETE of records by D= and by db::name, with a pattern; RENAME of
' a record, and of a pattern; a group copied with G=B goes with its series
' as records of their own, with G=D only its series go. An identifier list after a database copy is
' error 1766; a missing record stops the copy with "was not found", which
' NOERR clears. sqlite3 lists each database's records.
' Expected: the values assigned (X = 1 ... 5, X2 = 10 X) come back as they
' went in.
%tmp = @temppath
shell mkdir {%tmp}/db-cdr
dbcreate {%tmp}/db-cdr/One
dbcreate {%tmp}/db-cdr/two
wfcreate(wf=w, page=a) a 1990 1994
series x = @trend + 1
series x2 = 10 * x
scalar s = 3
copy x {%tmp}/db-cdr/One::x
copy x2 {%tmp}/db-cdr/One::other
copy x* {%tmp}/db-cdr/two::
shell sqlite3 {%tmp}/db-cdr/One.odb "select name from records order by name"
shell sqlite3 {%tmp}/db-cdr/two.odb "select name from records order by name"
copy {%tmp}/db-cdr/two::x* {%tmp}/db-cdr/One::y*
shell sqlite3 {%tmp}/db-cdr/One.odb "select name from records order by name"
pagecreate(page=b) a 1990 1994
copy {%tmp}/db-cdr/One::y2 back
write {%tmp}/db-cdr/back.txt back
shell cat {%tmp}/db-cdr/back.txt
delete(d={%tmp}/db-cdr/One) other
delete {%tmp}/db-cdr/two::x*
shell sqlite3 {%tmp}/db-cdr/One.odb "select name from records order by name"
shell sqlite3 {%tmp}/db-cdr/two.odb "select count(*) from records"
rename {%tmp}/db-cdr/One::x renamed
rename(d={%tmp}/db-cdr/One) y* z*
shell sqlite3 {%tmp}/db-cdr/One.odb "select name from records order by name"
pageselect a
group g x x2
copy(g=b) g {%tmp}/db-cdr/two::g
copy(g=d) g {%tmp}/db-cdr/One::h
shell sqlite3 {%tmp}/db-cdr/two.odb "select name, type from records order by name"
shell sqlite3 {%tmp}/db-cdr/One.odb "select name, type from records order by name"
run(10) copy_delete_rename_body.txt
