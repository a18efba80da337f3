' A page saved as a native database becomes a database of its series, with
' their query fields; a second save replaces it whole, leaving no temporary
' file beside it. OPEN of a
' database file opens it as DBOPEN does (never creating one), and CLOSE of
' its alias closes it, so that the alias is free again.
' Expected values by hand: gdp = 100 + t and rate = 0.5 for t = 0 ... 4.
shell rm -rf /tmp/ostrel-db-workfile && mkdir -p /tmp/ostrel-db-workfile
run(40) db_workfile_body.txt
shell rm -rf /tmp/ostrel-db-workfile
