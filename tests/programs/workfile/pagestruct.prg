' PAGESTRUCT as a program uses it: an unbalanced annual panel in shuffled
' order sorted and balanced to every firm in every year, kept through a save
' and an open (a rebalance by its own identifiers, "*", needs them); a
' date expression of consecutive month starts making a regular monthly
' page, its DATEID series gone again; a new frequency from an absolute
' start; and the errors a program meets (pagestruct_body.txt).
' Expected rows, firm, year and x (NA where inserted), from pandas:
'   /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'firm': [1,2,1,3,1,2,1,3,1], 'year': [2003,2004,2001,2004,2005,2003,2002,2002,2004], 'x': range(1, 10)}); print(df.set_index(['firm','year']).reindex(pd.MultiIndex.from_product([[1,2,3], range(2001, 2006)])))"
'   /usr/bin/python3 -c "import pandas as pd; print(pd.infer_freq(pd.to_datetime(['2000-01-01','2000-02-01','2000-03-01','2000-04-01'])))"  (MS)
%tmp = @temppath
%dir = %tmp + "/prg-pagestruct"
shell mkdir {%dir}
wfcreate(wf=panel) u 9
vector(9) vf
vector(9) vy
vf.fill 1, 2, 1, 3, 1, 2, 1, 3, 1
vy.fill 2003, 2004, 2001, 2004, 2005, 2003, 2002, 2002, 2004
mtos(vf, firm)
mtos(vy, y)
series year = @makedate(y, "yyyy")
series x = @obsnum
pagestruct(bal=sem) firm @date(year)
wfsave {%dir}/panel
wfclose
wfopen {%dir}/panel
pagestruct(bal=sem) *
pagestruct(none)
group g firm y x
show g
wfcreate(wf=months) u 4
vector(4) vm
vm.fill 3, 1, 4, 2
mtos(vm, mo)
series x = mo * 10
pagestruct @date(@makedate(200000 + mo, "yyyymm"))
show x
wfcreate(wf=years) a 1990 1999
series q = @obsnum
pagestruct(f=q, start=1990q1)
show q
run(20) pagestruct_body.txt
