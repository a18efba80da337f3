' WFOPEN of a foreign database file opens it through the database library:
' a file whose format the library has no driver for is refused with the
' library's error, and a missing one is named by its path.
' mask: /\S*/missing\.rat
run(40) wfopen_foreign_body.txt
