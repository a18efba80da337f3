#!/bin/sh
# Runs the program on an empty program under the dynamic loader's file trace
# and fails, naming each, when it loads a shared library beyond those it
# needs to start: the ones that only some commands use are opened on first
# use (platform/loaded_library.h), and one linked again would cost every
# run its binding.
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/empty.prg"
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/trace" "$program" "$work/empty.prg"
loaded=$(cat "$work"/trace.* | sed -n 's/.*file=\([^ ]*\) \[0\];  \(needed\|dynamically\).*/\1/p' | sort -u)
allowed='^(libc|libm|libstdc\+\+|libgcc_s|libcrypt|libedit|libtinfo|libbsd|libmd|libasan|libubsan|liblsan|libtsan)\.so'
extra=$(printf '%s\n' "$loaded" | grep -Ev "$allowed" || true)
if [ -n "$extra" ]; then
  echo "loaded at start-up though only some commands use them:"
  printf '  %s\n' $extra
  exit 1
fi
echo "loaded at start-up:" $loaded
