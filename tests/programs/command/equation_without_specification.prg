' An equation declared with a method and no specification cannot ask for
' one in a program: error 80, as LS alone gives; a declaration without a
' method makes the empty equation.
wfcreate u 10
series y = @trend
equation e0
run(10) equation_without_specification_body.txt
