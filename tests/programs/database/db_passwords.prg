' Database passwords: DBPASSWORD with R protects reading and with W
' writing, a protected database opens with the right P= only, neither W nor
' R changes nothing, and N clears both. No password reaches the lines
' shown with an error.
%tmp = @temppath
shell mkdir {%tmp}/db-passwords
run(40) db_passwords_body.txt
