' EQUATION declares named equations: without a method it makes an empty
' one; with a method it estimates. Errors: a name that holds another type,
' a word that is no estimation method, a method without a specification
' and a regressor that is no series, each logged while the run goes on.
run(5) equation_declaration_body.txt
