#!/bin/sh
# Runs every test suite of a GoogleTest executable in a process of its own,
# one after the other, and fails naming the suites that failed. The
# sanitizer build runs its unit tests this way: a process per test costs the
# instrumented start-up 1,800 times over, while a suite still gets a fresh
# process, as its fixtures expect.
#   tools/run_test_suites.sh EXECUTABLE
set -u
exe=${1:?test executable}
suites=$("$exe" --gtest_list_tests) || { echo "$exe: cannot list its tests" >&2; exit 1; }
failed=""
count=0
for suite in $(printf '%s\n' "$suites" | grep -v '^ ' | sed 's/ .*//; s/\.$//'); do
    count=$((count + 1))
    "$exe" --gtest_filter="$suite.*" --gtest_brief=1 || failed="$failed $suite"
done
if [ "$count" -eq 0 ]; then
    echo "$exe: no test suites" >&2
    exit 1
fi
if [ -n "$failed" ]; then
    echo "failed suites:$failed" >&2
    exit 1
fi
echo "$count suites passed"
