#!/usr/bin/env bash
# Runs tools/check_error_codes.py over a scratch tree of a three-row table,
# its enum and one planted declaration at a time: each fault must fail the
# check naming its file and line (or the table's row), each sound tree pass.
set -u
top=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/core/text" "$scratch/stats"
cat >"$scratch/core/text/error_codes.def" <<'ROWS'
ERROR_CODE(1, kErrorUserBreak, "User Break")
ERROR_CODE(2, kErrorIllegalCommand, "Illegal command")
ERROR_CODE(9901, kErrorNewOne, "is new")
ROWS
cat >"$scratch/core/text/error_codes.h" <<'ENUM'
enum ErrorNumber : int {
    kErrorUserBreak = 1,
    kErrorIllegalCommand = 2,
};
ENUM

failures=0
# planted line in stats/raise.cpp | expected: "pass" or the text the finding holds
while IFS='|' read -r line expected; do
  printf '// planted\n%s\n' "$line" >"$scratch/stats/raise.cpp"
  output=$(python3 "$top/tools/check_error_codes.py" "$scratch" 2>&1)
  status=$?
  if [ "$expected" = pass ]; then
    [ $status -eq 0 ] || { echo "refused but sound: $line"; echo "$output"; failures=1; }
  elif [ $status -ne 1 ] || ! printf '%s' "$output" | grep -qF "$expected"; then
    echo "not refused as \"$expected\": $line"; echo "$output"; failures=1
  fi
done <<'CASES'
constexpr int kErrorNewOne = 9901;|pass
inline constexpr int kErrorNewOne = 9901;|pass
constexpr int kErrorNewOne = 9902;|stats/raise.cpp:2: kErrorNewOne = 9902, but its row
constexpr int kErrorStray = 9903;|stats/raise.cpp:2: kErrorStray = 9903 has no row
constexpr int kErrorUserBreak = 1;|stats/raise.cpp:2: kErrorUserBreak is declared again
// no declaration|core/text/error_codes.def: the row of kErrorNewOne (9901) is declared nowhere
CASES
exit $failures
