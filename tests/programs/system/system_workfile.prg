' tolerance: 1e-9
' A system estimated by SUR survives WFSAVE and WFOPEN (record 37): the
' reopened system's first coefficient and standard error, against
' systemfit(system, "SUR", data = KleinI, methodResidCov = "noDfCor"):
' 15.9805197370118 (1.16869486160271).
%tmp = @temppath
include klein_body.txt
output(t) {%tmp}/estimate
klein.sur
output off
wfsave ostrel_system_workfile.wf1
wfclose
wfopen ostrel_system_workfile.wf1
vector b = klein.@coefs
vector se = klein.@stderrs
!b = b(1)
!s = se(1)
shell echo {!b} {!s}
shell rm -f ostrel_system_workfile.wf1
