' MERGE of a name that is not in the workfile names it.
wfcreate u 20
series y = @trend
graph g1.line y
graph g2.merge g1 nothere
