' RENAME by pattern maps A1, A2 to B1, B2 (their values follow them, so
' B1 + B2 is 1 + 2), DELETE by pattern removes both, the page's
' coefficient vector C stays (error 11), and a new name must be legal.
wfcreate(wf=w1) a 1980 2000
run(20) rename_delete_body.txt
