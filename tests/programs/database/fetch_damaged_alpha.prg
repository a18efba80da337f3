' FETCH of a stored alpha series whose width, one byte, is damaged to 0
' while its ten bytes of texts still follow: the record is refused as
' damaged and the program goes on. Its texts were once taken for numbers
' without values when they were matched to the monthly page, and read
' through a null pointer.
%tmp = @temppath
shell mkdir {%tmp}/fetch-damaged-alpha
wfcreate(wf=w, page=a) a 1990 1994
alpha name = "n" + @str(@trend)
store {%tmp}/fetch-damaged-alpha/name
shell python3 -c "import sys; p = sys.argv[1]; b = bytearray(open(p, 'rb').read()); i = b.find(b'n0n1n2n3n4'); b[i - 2] = 0; open(p, 'wb').write(b)" {%tmp}/fetch-damaged-alpha/NAME.DBA
pagecreate(page=m) m 1990 1994
run(3) fetch_damaged_alpha_body.txt
