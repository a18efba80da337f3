#!/bin/sh
# The link checks on a build folder of two tiny libraries: check_links.py
# must name a low library's reference to a function that only a higher one
# defines, and unlinked_code.py a library file that no executable links,
# alone or in a unity batch beside linked files, each passing once the fault
# is gone.
set -eu
cc=$1
tools=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p src core/CMakeFiles/ostrel_core.dir/Unity ui/CMakeFiles/ostrel_ui.dir
mkdir -p CMakeFiles/program.dir CMakeFiles/other.dir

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

# A unity batch of four files, compiled as CMake does with line tables
# only. The program calls Caller, into which the compiler inlines Helper and
# from which it jumps to Big, the assembler writing that jump itself: no
# relocation refers to either, yet compiled alone their files would be
# linked. Nothing calls BatchUnused.
printf 'int Helper(int x) { return 3 * x; }\n' > src/batch_helper.c
additions=$(for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do printf ' v += %d;' $i; done)
printf '__attribute__((noinline)) int Big(int x) { volatile int v = x;%s return v; }\n' "$additions" > src/batch_big.c
printf 'int Helper(int x);\nint Big(int x);\nint Caller(int x) { return Big(Helper(x) + 1); }\n' > src/batch_caller.c
printf 'int BatchUnused(void) { return 6; }\n' > src/batch_unused.c
batch=core/CMakeFiles/ostrel_core.dir/Unity/unity_0_c.c
for source in batch_helper.c batch_big.c batch_caller.c batch_unused.c; do
  echo "#include \"$work/src/$source\""
done > $batch
"$cc" -O2 -g1 -c -o $batch.o $batch
ar rcs core/libostrel_core.a $batch.o

# Compile commands as CMake writes them, and executables that use all but one
# file alone and one in the batch (and one compiled empty, which is no
# fault), then those too.
printf 'int Higher(void);\nint Caller(int);\nint main(void) { return Higher() + Caller(1) - 7; }\n' > src/main.c
printf 'int Unused(void);\nint BatchUnused(void);\nint main(void) { return Unused() + BatchUnused(); }\n' > src/other.c
{
  echo '['
  for entry in core:lower.c core:unused.c core:empty.c ui:high_over_low.c; do
    folder=${entry%%:*} source=${entry#*:}
    echo "{\"directory\": \"$work\", \"file\": \"$work/src/$source\","
    echo " \"command\": \"cc -o $folder/CMakeFiles/ostrel_$folder.dir/$source.o -c src/$source\"},"
  done
  echo "{\"directory\": \"$work\", \"file\": \"$work/$batch\", \"command\": \"cc -o $batch.o -c $batch\"},"
  for entry in program:main.c other:other.c; do
    target=${entry%%:*} source=${entry#*:}
    "$cc" -c -o CMakeFiles/$target.dir/$source.o src/$source
    echo "{\"directory\": \"$work\", \"file\": \"$work/src/$source\","
    echo " \"command\": \"cc -o CMakeFiles/$target.dir/$source.o -c src/$source\"},"
  done
  echo '{"directory": "/", "file": "/elsewhere.c", "command": "cc -o tests/CMakeFiles/t.dir/elsewhere.c.o -c /elsewhere.c"}]'
} > compile_commands.json
"$cc" -o program CMakeFiles/program.dir/main.c.o ui/libostrel_ui.a core/libostrel_core.a
"$cc" -o other CMakeFiles/other.dir/other.c.o core/libostrel_core.a
echo "$work/program" > executables.txt
expect 1 'unused.c: 2 lines, 2 functions or objects, linked by no executable (ostrel_core)' \
  "$tools/unlinked_code.py" . executables.txt
grep -q "^$work/src/batch_unused.c: 1 lines, 1 functions or objects, linked by no executable (ostrel_core)" out.txt ||
  { echo "FAILED: the batch's unlinked file not named:"; cat out.txt; exit 1; }
expect 1 '    UnusedToo' "$tools/unlinked_code.py" . executables.txt --functions
# The batch's file lists its own function, not its neighbours'.
if ! grep -q '^    BatchUnused$' out.txt || grep -q '^    \(Helper\|Big\|Caller\)$' out.txt ||
   grep -q 'lower.c\|high_over_low.c\|empty.c\|batch_helper.c\|batch_big.c\|batch_caller.c\|unity_' out.txt; then
  echo "FAILED: linked files or functions reported:"; cat out.txt; exit 1
fi
echo "$work/other" >> executables.txt
expect 0 'every library file of 8 is linked by one of 2 executables' "$tools/unlinked_code.py" . executables.txt
# Code that only a test links is listed, without failing, beside the program.
expect 0 "  $work/src/unused.c: 2 lines (other)" "$tools/unlinked_code.py" . executables.txt --program "$work/program"
grep -q "^  $work/src/batch_unused.c: 1 lines (other)" out.txt ||
  { echo "FAILED: the batch's file only other links not listed:"; cat out.txt; exit 1; }
echo "link checks: faults found and cleared"
