# The driver's own check, with a shell in place of ostrel: what goes to
# standard output and to standard error arrives in the order it was written,
# and the exit status is compared.
echo one
echo two >&2
echo three
echo four >&2
echo five
exit 3
