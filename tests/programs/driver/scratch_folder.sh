# The driver's own check of the run's folder, with a shell in place of
# ostrel: TMPDIR is a fresh, empty folder made for this run under the
# driver's TMPDIR (SCRATCH_BASE, which the test empties), and its path reads
# <scratch> in the output, in capitals too.
case $TMPDIR in
"$SCRATCH_BASE"/ostrel-program-*) ;;
*) echo "TMPDIR is $TMPDIR, not a folder under $SCRATCH_BASE" ;;
esac
[ -d "$TMPDIR" ] && [ -w "$TMPDIR" ] && [ -z "$(ls -A "$TMPDIR")" ] || echo "TMPDIR is not an empty folder"
mkdir "$TMPDIR/kept" && echo written > "$TMPDIR/kept/file.txt"
echo "wrote $TMPDIR/kept/file.txt"
echo "STORE(D=$TMPDIR/KEPT) X" | tr a-z A-Z
