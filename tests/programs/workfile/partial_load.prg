' A file holding an object this build cannot load (the series Y's record
' is made a graph settings record, type 24, by a patch of its
' directory entry) opens with the other objects: WFOPEN reports the
' partial load, naming what was left out, as an error of the program,
' which RUN's error limit lets go on with what was read.
run(5) partial_load_body.txt
