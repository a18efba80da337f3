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
shell rm -rf /tmp/ostrel-db-cdr && mkdir -p /tmp/ostrel-db-cdr
dbcreate /tmp/ostrel-db-cdr/One
dbcreate /tmp/ostrel-db-cdr/two
wfcreate(wf=w, page=a) a 1990 1994
series x = @trend + 1
series x2 = 10 * x
scalar s = 3
copy x /tmp/ostrel-db-cdr/One::x
copy x2 /tmp/ostrel-db-cdr/One::other
copy x* /tmp/ostrel-db-cdr/two::
shell sqlite3 /tmp/ostrel-db-cdr/One.odb "select name from records order by name"
shell sqlite3 /tmp/ostrel-db-cdr/two.odb "select name from records order by name"
copy /tmp/ostrel-db-cdr/two::x* /tmp/ostrel-db-cdr/One::y*
shell sqlite3 /tmp/ostrel-db-cdr/One.odb "select name from records order by name"
pagecreate(page=b) a 1990 1994
copy /tmp/ostrel-db-cdr/One::y2 back
write /tmp/ostrel-db-cdr/back.txt back
shell cat /tmp/ostrel-db-cdr/back.txt
delete(d=/tmp/ostrel-db-cdr/One) other
delete /tmp/ostrel-db-cdr/two::x*
shell sqlite3 /tmp/ostrel-db-cdr/One.odb "select name from records order by name"
shell sqlite3 /tmp/ostrel-db-cdr/two.odb "select count(*) from records"
rename /tmp/ostrel-db-cdr/One::x renamed
rename(d=/tmp/ostrel-db-cdr/One) y* z*
shell sqlite3 /tmp/ostrel-db-cdr/One.odb "select name from records order by name"
pageselect a
group g x x2
copy(g=b) g /tmp/ostrel-db-cdr/two::g
copy(g=d) g /tmp/ostrel-db-cdr/One::h
shell sqlite3 /tmp/ostrel-db-cdr/two.odb "select name, type from records order by name"
shell sqlite3 /tmp/ostrel-db-cdr/One.odb "select name, type from records order by name"
run(10) copy_delete_rename_body.txt
