' A page saved as a native database becomes a database of its series, with
' their query fields; a second save replaces it whole, leaving no temporary
' file beside it. OPEN of a
' database file opens it as DBOPEN does (never creating one), and CLOSE of
' its alias closes it, so that the alias is free again.
' Expected values by hand: gdp = 100 + t and rate = 0.5 for t = 0 ... 4.
%tmp = @temppath
shell mkdir {%tmp}/db-workfile
run(40) db_workfile_body.txt
