' A 25th ARMA term is refused, and the refusal says how many are allowed.
wfcreate u 100
series y = nrnd
equation e.ls y c ar(1) ar(2) ar(3) ar(4) ar(5) ar(6) ar(7) ar(8) ar(9) ar(10) ar(11) ar(12) ar(13) ar(14) ar(15) ar(16) ar(17) ar(18) ar(19) ar(20) ar(21) ar(22) ar(23) ar(24) ar(25)
