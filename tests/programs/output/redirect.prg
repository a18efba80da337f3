' OUTPUT(T) sends output and the echo of the program's commands to a text
' file (here in the run's own folder); naming two targets at once stops the program.
%tmp = @temppath
output(t) {%tmp}/redirect-res
pon
output(t,r) {%tmp}/redirect-res
never reached
