' OUTPUT(T) sends output and the echo of the program's commands to a text
' file (here under /tmp); naming two targets at once stops the program.
output(t) /tmp/ostrel-redirect-res
pon
output(t,r) /tmp/ostrel-redirect-res
never reached
