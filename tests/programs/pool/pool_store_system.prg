' STORE and FETCH of pool series through a database: X? is stored for
' both cross-sections, deleted, and fetched back; an identifier that makes
' no object name is refused before any command is built from it. Then
' MAKESYSTEM: one equation per cross-section with the coefficient
' numbers of the pool's layout (common first, then each cross-section
' specific regressor by cross-section, then the cross-section effects),
' the common instruments stacked ("@STACKINST (W,*)" for an ordinary
' series, the names of every cross-section for a pool series) and each
' equation's own instruments after "@"; period effects as one
' PER_EFFECT line of @ISPERIOD terms that every equation adds; an
' @INGRP regressor a bare coefficient for the group's members and no
' term for the others; the common AR terms' coefficients after the
' regressors', then each cross-section's own. The system is estimated
' afresh, so effects leave out the common constant (each cross-section's
' effect is its own constant), and with both effects the first period's
' effect goes too; otherwise the dummies would sum to the constant and
' the system could not be estimated. Expected texts written out by hand
' from those rules.
%tmp = @temppath
run(20) pool_store_system_body.txt
