#!/bin/sh
# The program's options as a Linux program has them: --version prints one
# line "ostrel N.N"; --help prints the usage and the help folder, which is
# "Help Files" beside the program unless the registry's "HelpPath" names a
# folder, and -h is --help; each ends at once with status 0. An unknown option is refused on
# standard error with status 2.
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
fail() { echo "$*"; exit 1; }

"$program" --version > "$work/out" 2> "$work/err" || fail "--version ended with status $?"
[ ! -s "$work/err" ] || fail "--version wrote to standard error: $(cat "$work/err")"
[ "$(wc -l < "$work/out")" -eq 1 ] || fail "--version printed more than one line: $(cat "$work/out")"
grep -Eq '^ostrel [0-9]+\.[0-9]+$' "$work/out" || fail "--version printed: $(cat "$work/out")"

folder=$(cd "$(dirname "$program")" && pwd)
"$program" --help > "$work/out" 2> "$work/err" || fail "--help ended with status $?"
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
head -n 1 "$work/out" | grep -q '^Usage: ostrel ' || fail "--help starts: $(head -n 1 "$work/out")"
for option in --gui "-h, --help" --version; do
  grep -q -- "^  $option " "$work/out" || fail "--help does not describe $option"
done
"$program" -h > "$work/short" 2> "$work/err" || fail "-h ended with status $?"
[ ! -s "$work/err" ] || fail "-h wrote to standard error: $(cat "$work/err")"
cmp -s "$work/out" "$work/short" || fail "-h is not --help: $(head -n 3 "$work/short")"
grep -qF "Help topics:     $folder/Help Files " "$work/out" || fail "--help names another help folder: $(grep Help "$work/out")"

mkdir -p "$XDG_CONFIG_HOME/ostrel" "$work/my help"
printf '[HKEY_CURRENT_USER\\Software\\Halbrook Numeric Systems\\Ostrel]\nHelpPath=%s\n' "$work/my help" \
  > "$XDG_CONFIG_HOME/ostrel/registry.ini"
"$program" --help > "$work/out"
grep -qF "Help topics:     $work/my help " "$work/out" || fail "--help ignores HelpPath: $(grep Help "$work/out")"

status=0
"$program" --no-such-option > "$work/out" 2> "$work/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with status $status"
grep -q "unknown option --no-such-option" "$work/err" || fail "an unknown option says: $(cat "$work/err")"
