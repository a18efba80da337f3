' Error lines keep the paths as they were typed (two paths that differ in
' case are two files here), and a failed save names the user's file and
' why, never the temporary it writes first.
%tmp = @temppath
wfcreate a 1990 1991
run(3) paths_as_typed_body.txt
