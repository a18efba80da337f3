' @OBS and @NAS of a series count over the observations the sample
' includes: under an IF condition the excluded observations are neither
' valid nor missing. Ten observations, Y missing from 7 to 10 (Python:
' y = [t if t <= 6 else None for t in range(1, 11)]; sample t > 5 keeps
' 6..10, of which one is valid and four missing; 3..8 holds four valid and
' two missing).
wfcreate u 10
series x = @trend + 1
series y = x
smpl if x > 6
y = NA
smpl if x > 5
!a = @obs(y)
!b = @nas(y)
smpl 3 8
!c = @obs(y)
!d = @nas(y)
smpl @all
!e = @obs(y)
!f = @nas(y)
shell echo {!a} {!b} {!c} {!d} {!e} {!f}
