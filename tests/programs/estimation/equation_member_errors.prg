' What an equation refuses, each error logged while the run goes on: a
' statistic of an equation without estimates, a coefficient beyond its
' list, residuals without estimates, and a procedure of another
' estimation method and the panel effects of an equation estimated
' without any (a model made from an estimated equation is no error).
%tmp = @temppath
run(9) equation_member_errors_body.txt
