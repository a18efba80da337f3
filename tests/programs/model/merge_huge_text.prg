' MERGE of a text file of 4 GiB and one byte into a model (a sparse file:
' it takes no disk) refuses the file with an error naming it, before a
' byte is read, and the model and the program go on. The file's size once
' wrapped to a block of two bytes, into which the whole file was read.
%tmp = @temppath
wfcreate u 5
model mm
mm.append y = 1
shell truncate -s 4294967297 {%tmp}/merge-huge-text.txt
run(2) merge_huge_text_body.txt
