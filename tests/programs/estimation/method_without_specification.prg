' A method typed alone asks for its specification in the estimation
' dialog, which a program cannot answer: the program stops there.
wfcreate(wf=alone) u 20
series y = @trend
qreg
