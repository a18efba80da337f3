' A pool without identifiers answers its members and refuses estimation
' with the message that asks for them (error 446).
wfcreate u 4
pool q
!n = q.@ncross
shell echo {!n}
q.ls y? c x?
