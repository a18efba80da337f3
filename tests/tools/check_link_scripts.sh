#!/bin/sh
# The link checks on a build folder of two tiny libraries: check_links.py
# must name a low library's reference to a function that only a higher one
# defines, and unlinked_code.py a library file that no executable links,
# each passing once the fault is gone.
set -eu
cc=$1
tools=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p src core/CMakeFiles/ostrel_core.dir ui/CMakeFiles/ostrel_ui.dir

expect() {  # expect STATUS PATTERN COMMAND...: exit status and a line of output
  status=$1 pattern=$2; shift 2
  set +e; "$@" > out.txt 2>&1; got=$?; set -e
  if [ "$got" -ne "$status" ] || ! grep -q -- "$pattern" out.txt; then
    echo "FAILED: $* (status $got, wanted $status and \"$pattern\"):"; cat out.txt; exit 1
  fi
}

library() {  # library FOLDER SOURCE...: compiles the sources into the folder's archive
  folder=$1; shift
  rm -f "$folder/libostrel_$folder.a"
  for source in "$@"; do
    "$cc" -c -o "$folder/CMakeFiles/ostrel_$folder.dir/$source.o" "src/$source"
    ar rcs "$folder/libostrel_$folder.a" "$folder/CMakeFiles/ostrel_$folder.dir/$source.o"
  done
}

printf 'int Higher(void);\nint Low(void) { return Higher(); }\n' > src/low.c
printf 'int Higher(void) { return 1; }\n' > src/high.c
printf 'int Lower(void);\nint Higher(void) { return 1 + Lower(); }\n' > src/high_over_low.c
printf 'int Lower(void) { return 2; }\n' > src/lower.c
printf 'int Unused(void) { return 3; }\nint UnusedToo(void) { return 4; }\n' > src/unused.c
printf '/* compiled empty here */\n' > src/empty.c

library core low.c
library ui high.c
expect 1 'ostrel_core (low.c.o) references Higher, defined only in ostrel_ui' "$tools/check_links.py" .
library core lower.c unused.c empty.c
library ui high_over_low.c
expect 0 'no library of 2 references' "$tools/check_links.py" .

# Compile commands as CMake writes them, and executables that use all but one
# file (and one compiled empty, which is no fault), then that one too.
{
  echo '['
  for entry in core:lower.c core:unused.c core:empty.c ui:high_over_low.c; do
    folder=${entry%%:*} source=${entry#*:}
    echo "{\"directory\": \"$work\", \"file\": \"$work/src/$source\","
    echo " \"command\": \"cc -o $folder/CMakeFiles/ostrel_$folder.dir/$source.o -c src/$source\"},"
  done
  echo '{"directory": "/", "file": "/elsewhere.c", "command": "cc -o tests/CMakeFiles/t.dir/elsewhere.c.o -c /elsewhere.c"}]'
} > compile_commands.json
printf 'int Higher(void);\nint main(void) { return Higher() - 3; }\n' > src/main.c
printf 'int Unused(void);\nint main(void) { return Unused(); }\n' > src/other.c
"$cc" -o program src/main.c ui/libostrel_ui.a core/libostrel_core.a
"$cc" -o other src/other.c core/libostrel_core.a
echo "$work/program" > executables.txt
expect 1 'unused.c: 2 lines, 2 functions or objects, linked by no executable (ostrel_core)' \
  "$tools/unlinked_code.py" . executables.txt
expect 1 '    UnusedToo' "$tools/unlinked_code.py" . executables.txt --functions
if grep -q 'lower.c\|high_over_low.c\|empty.c' out.txt; then echo "FAILED: linked files reported:"; cat out.txt; exit 1; fi
echo "$work/other" >> executables.txt
expect 0 'every library file of 4 is linked by one of 2 executables' "$tools/unlinked_code.py" . executables.txt
# Code that only a test links is listed, without failing, beside the program.
expect 0 "  $work/src/unused.c: 2 lines (other)" "$tools/unlinked_code.py" . executables.txt --program "$work/program"
echo "link checks: faults found and cleared"
