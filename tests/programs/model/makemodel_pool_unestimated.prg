' MAKEMODEL of a pool that has not been estimated makes no model and says
' that the pool's estimates are not valid (error 635).
wfcreate a 2001 2006
pool p us kr
p.makemodel(mp)
