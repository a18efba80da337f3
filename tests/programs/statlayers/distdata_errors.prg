' The errors of DISTDATA, each logged and the run going on: a matrix named
' as its series (1914), an empty name (1915), an illegal one (17), a data
' type that is none of the words (1912 naming it), a kernel density of
' constant data (74, and no matrix is stored), a group of one series (626)
' and an empty name for a group (1915).
run(20) distdata_errors_body.txt
