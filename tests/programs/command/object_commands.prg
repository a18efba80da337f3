' Object commands: name.word lines run a procedure of the object (FILL of
' a vector, LABEL), DO runs one without opening a window, and the errors
' of a missing object, a word that is no view or procedure, a "." with no
' object before it and a database that is not open are each reported.
wfcreate(wf=w1) u 3
vector(3) v
run(20) object_commands_body.txt
