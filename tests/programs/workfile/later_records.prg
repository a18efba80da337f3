' A file holding objects whose records belong to a later layer or are
' parts of other objects (the series Y's record made a graph settings record, type
' 24, and Z's a text-array record, type 100, by patches of their directory
' entries) opens with the other objects: WFOPEN names each object left out
' and its type, and the series X still holds its values.
run(5) later_records_body.txt
