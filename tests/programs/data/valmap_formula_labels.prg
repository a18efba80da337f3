' A formula series compares the labels of a value map as a series
' assignment does: @MAP(X) = "one" is 1 where X's label is "one" and 0
' where it is another label, whichever side the label stands on; a value
' without a label gives the empty text, the missing text, so the
' comparison is NA there. A text formula over the labels gives them.
' Expected values:
'   python3 -c "labels={1:'one',2:'two'}; x=[1,2,1,3]; print([int(labels[v]=='one') if v in labels else 'NA' for v in x], [labels.get(v,'') + '!' for v in x])"
wfcreate u 4
series x = 1
x(2) = 2
x(4) = 3
valmap m
m.append 1 one 2 two
x.map m
series s = @map(x) = "one"
frml w = @map(x) = "one"
frml v = "one" = @map(x)
frml t = @map(x) + "!"
write(nonames) valmap_formula_labels.txt s w v t
shell cat valmap_formula_labels.txt
shell rm -f valmap_formula_labels.txt
