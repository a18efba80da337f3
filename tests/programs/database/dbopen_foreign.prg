' DBOPEN, DB and DBCREATE of another program's database file, named by its
' extension or by a type word, are refused as WFOPEN refuses it, a missing
' file named by its path, instead of a native database being looked for or
' made beside it.
' mask: /\S*/(missing|nothere)\.\w+
run(40) dbopen_foreign_body.txt
