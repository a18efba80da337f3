' READ and WRITE of a pool's series as a user types them: WRITE stacks the
' cross-sections (by cross-section, or by date with BYPER) with the
' identifier and date columns of DATES, or puts each series in one row
' with T; an Excel sheet written from C2 reads back into new pool series,
' and a stacked text file with accounting numbers reads into one series
' per cross-section. Names options, a count, lags and C are refused.
' Expected files: tests/programs/import/pools_peer.py (pandas stack,
' reindex and pivot of the same values).
' Each error is reported and the program goes on.
%tmp = @temppath
run(10) pools_body.txt
