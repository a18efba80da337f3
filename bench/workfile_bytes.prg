' Saves a workfile of several pages in each series storage ("2" double
' precision, "1" single precision, "C" compressed) into the folder given as
' the first argument: long series across many write pieces with NA in some
' pieces and not in others, signed zeros, the value that clashes with the
' stored NA, a lag, text, dates, a page sample with gaps. bench/workfile_bytes_compare.sh saves it
' with two builds and compares the files byte for byte.
cd %0
rndseed 12
wfcreate(wf=bytes, page=numbers) u 700000
series x = nrnd
series sparse = x
sparse = @recode(@trend = 131071 or @trend = 393216 or @trend = 699999, na, sparse)
series dense = @recode(@mod(@trend, 7) = 3, na, x)
series zeros = @recode(x < 0, -0 * 1, 0) * x * 0
series clash = @recode(@mod(@trend, 5000) = 11, 1e-37, x)
series lagged = x(-1)
series allna = na
alpha label = "obs" + @str(@trend)
pagecreate(page=dated) d 1990 2030
series when = @date
series y = @recode(@weekday = 3, na, @day)
alpha month = @datestr(@date, "Month")
pagecreate(page=small) a 1950 1960
series s = @trend - 5
pageselect numbers
smpl if @mod(@trend, 3) = 0
for %storage 2 1 c
  wfsave({%storage}) bytes_{%storage}
next
