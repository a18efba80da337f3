' A loop's arithmetic statements give on every pass what they give on the
' first, errors included: the body runs with an error limit, and on later
' passes a divisor reaches 0, a product overflows and a power of a
' negative number is asked for; each error leaves its target as it was. A
' sum with NA is NA, a power that underflows is 0 and a counter that the
' body steps as well skips passes. A loop that calls a LOCAL subroutine
' counting with a counter of the same name keeps its own.
' Expected values: python3 -c "q=1
' for i in range(1,5): q=10.0**(-330+i)*q
' print(sum(1.5*i for i in range(1,5)), 1/(4-2), 0, (3-3)**0.5, q)"
' gives 15.0 0.5 0 0.0 0.0; the counter takes 1, 3, 5, 7, 9 (5 passes) and
' ends at 11; two calls each add 1+2+3 (12) and the outer counter ends at 3.
run(6) loop_arithmetic_body.txt
