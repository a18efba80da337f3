' @INGRP finds a group that ADDGROUP was given in lower case, with its
' members in either case: 1 for a member, 0 for another cross-section.
wfcreate a 1990 1991
pool p us jp uk
p.addgroup west us UK
p.addgroup East JP
p.genr w? = @ingrp(west)
p.genr e? = @ingrp(east)
show wus wjp wuk eus ejp euk
