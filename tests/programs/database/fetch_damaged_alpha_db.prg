' FETCH of an alpha series from a database whose record counts far more
' texts than it holds: the record is refused as damaged, named with the
' database's file, and the program goes on.
%tmp = @temppath
wfcreate a 2001 2004
alpha nm = "hello"
dbcreate {%tmp}/dmg
store(d={%tmp}/dmg) nm
shell python3 -c "import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); b = bytearray(c.execute('select body from records').fetchone()[0]); i = b.find(b'hello'); b[i - 6:i - 2] = (2**31 - 1).to_bytes(4, 'little'); c.execute('update records set body = ?', (bytes(b),)); c.commit()" {%tmp}/dmg.odb
run(3) fetch_damaged_alpha_db_body.txt
