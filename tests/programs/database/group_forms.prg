' A group stored as its definition (G=L) is one record holding the
' definition alone, of record type 45, and G=T one of type 31 holding the
' group and its series: sqlite3 shows the type in bytes 48-49 of the
' record's body, little-endian (2D00 and 1F00). FETCH(G=L) builds the
' group over the series of the page it comes to. A sample whose condition
' names a series is evaluated in the page it is fetched into, which holds
' the series where the stored record does not; a page without the series
' refuses the sample.
' Expected values by hand: in page B, X = 0 3 6 9 over 2001-2004, so the
' group GD = X Y X(-1) has 3 columns and the sample X > 1 holds the 3
' years 2002-2004 (in page A, X = 0 1 2 3, it holds 2); a sample object is
' record type 65 (4100).
%tmp = @temppath
shell mkdir {%tmp}/group-forms
run(10) group_forms_body.txt
