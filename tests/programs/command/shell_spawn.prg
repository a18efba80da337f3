' SHELL runs its text through /bin/sh and shows what it printed; a failing
' command reports its exit code and its messages. SPAWN splits its own
' command line and uses no shell, so ">" is a word for echo.
shell echo "through the shell" | tr a-z A-Z
spawn echo one > two
shell echo oops >&2; exit 3
