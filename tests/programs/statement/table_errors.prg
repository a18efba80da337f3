' Table statements that fail, logged under an error limit of 5: a TABLE
' declaration with a size below 1 leaves no table behind (so its name is
' then unknown), a number is no table, a matrix cannot go into a cell,
' and an alpha series' observation takes texts only; that error reaches
' the limit and ends the run.
run(5) table_errors_body.txt
