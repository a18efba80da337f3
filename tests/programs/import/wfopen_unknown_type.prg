' A TYPE= that names no dataset format is refused naming the type; the
' file is not read by its extension instead.
wfopen(type=nosuchtype) wfopen_unknown_type.csv
