' The errors of STORE, FETCH and COPY from a database in a program: a
' database that does not exist is named as not found (by STORE, FETCH,
' COPY and a pattern), and a conversion option that is no method is error
' 806 before anything is fetched.
%tmp = @temppath
run(40) store_errors_body.txt
