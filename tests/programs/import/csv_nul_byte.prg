' mask: Imported from '[^']*'
' A NUL byte inside a CSV field (csv_nul_byte.csv: "a", NUL, "b" in line 3)
' cannot stand in a text: the field is read whole with a blank in its
' place (once it was cut there, "a" for "a b"), and a warning names the
' line that held it.
wfopen csv_nul_byte.csv
show name
