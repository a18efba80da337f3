' The errors of the statistical views, each logged and the run going on:
' constant data have no correlogram (413), a cross-correlogram needs two
' series (93) and more than one lag (29: two common observations leave
' none), a group with an alpha series has no statistics (1719), and a
' sample without observations gives none (29). The tenth error would halt.
run(10) view_errors_body.txt
