' EQUATION declares named equations: without a method it makes an empty
' one; with a method it estimates. Errors, each logged while the run goes
' on: a name that holds another type, a word that is no estimation method,
' a method without a specification (which a program cannot ask for), a
' dependent variable without regressors, and regressors that are not
' defined (an "@" that starts a word is no instrument separator), a
' formula that is not linear in its coefficients started from a missing
' coefficient, and a list member that refers to coefficients.
run(9) equation_declaration_body.txt
