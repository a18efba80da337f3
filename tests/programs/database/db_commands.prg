' The database commands in a program: DB creates a missing database, DBOPEN
' of a missing one and DBCREATE of an open one fail, an alias after AS is
' taken once, a command without a database says so, and the maintenance
' commands copy, rename, rebuild, pack and delete whole databases.
%tmp = @temppath
shell mkdir {%tmp}/db-commands
run(40) db_commands_body.txt
