#!/usr/bin/env bash
# Plants one line at a time in a scratch tree that has the real tables and
# runs tools/check_tables.sh over it: each planted fault must fail the check
# naming its file and line, each clean line must pass. A check whose pattern
# stopped matching would otherwise pass every tree.
set -u
top=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/core/objects" "$scratch/expr/eval" "$scratch/estimation/equation/core" "$scratch/matrix/objects" \
  "$scratch/data/series"
cp "$top/core/objects/type_codes.def" "$scratch/core/objects/"
cp "$top/estimation/equation/core/equation_views.def" "$scratch/estimation/equation/core/"
cp "$top/matrix/objects/matrix_views.def" "$scratch/matrix/objects/"
cp "$top/data/series/alpha_views.def" "$scratch/data/series/"

failures=0
# file | line | expected: "fail" or "pass"
while IFS='|' read -r file line expected; do
  [ -z "$file" ] && continue
  rm -rf "$scratch/core/planted" "$scratch/core/text" "$scratch/expr/planted" "$scratch/ui" "$scratch/expr/eval/rpn_code.h"
  mkdir -p "$(dirname "$scratch/$file")"
  printf '// planted\n%s\n' "$line" >"$scratch/$file"
  output=$("$top/tools/check_tables.sh" "$scratch" 2>&1)
  status=$?
  if [ "$expected" = fail ]; then
    if [ $status -ne 1 ] || ! printf '%s' "$output" | grep -q "^$file:2: "; then
      echo "not refused as $file:2: $line"; echo "$output"; failures=1
    fi
  elif [ $status -ne 0 ]; then
    echo "refused but clean: $line"; echo "$output"; failures=1
  fi
done <<'EOF'
core/planted/a.cpp|constexpr int kTypeSeries = 44;|fail
core/planted/a.cpp|constexpr int kSeriesTypeCode = 44;|fail
core/planted/a.cpp|constexpr int kTypeCodeGroup = 38;|fail
core/planted/a.cpp|constexpr int kAlphaSeriesType = 15;|fail
core/planted/a.cpp|constexpr int kLineGraphType = 16;|pass
core/planted/a.cpp|constexpr int kTypeCombo = 6001;|pass
core/planted/a.cpp|    if (found && found->GetTypeCode() == 38) return;|fail
core/planted/a.cpp|nobject* c = FindPageObject("C", 43);|fail
core/planted/a.cpp|nobject* any = FindPageObject(name.c_str(), 0);|pass
core/planted/a.cpp|    if (typeCode != 0 && candidate->GetTypeCode() != typeCode) continue;|pass
core/planted/a.cpp|    int GetTypeCode() const override { return 44; }|fail
core/planted/a.cpp|    int GetTypeCode() const override { return kTypeSeries; }|pass
expr/planted/b.cpp|    case 25243: return m;|fail
expr/planted/b.cpp|    if (op >= 25000 && op <= OP_END) return 1;|fail
expr/planted/b.cpp|constexpr int kWholeText = 65520;|pass
expr/eval/rpn_code.h|constexpr int32_t kLastOpcode = 25424;|pass
core/planted/c.h|    static constexpr int kRecordType = 32;|fail
core/planted/c.h|constexpr int kTableRecordType = 57;|fail
core/planted/c.h|constexpr int kRecordHeaderBytes = 18;|pass
core/planted/c.h|    int RecordType() const override { return 32; }|fail
core/planted/c.h|    int RecordType() const override { return kRecordScalar; }|pass
core/planted/d.cpp|    if (eq.coarseMethod == 5) return;|fail
core/planted/d.cpp|    fineMethod = coarseMethod = 0;|pass
ui/equation/equation_dialog.cpp|    if (equation.coarseMethod == 5) return;|fail
ui/planted.cpp|constexpr int kViewResults = 1;|fail
ui/planted.cpp|constexpr int kSheetView = 0;|fail
ui/planted.cpp|constexpr int kViewGridLines = 9;|pass
core/planted/e.cpp|static std::string Trimmed(const std::string& text) {|fail
core/planted/e.h|inline std::string Upper(std::string text) {|fail
core/planted/e.cpp|    const std::string upper = Upper(name);|pass
core/text/text_case.cpp|std::string Lower(std::string text) {|pass
EOF
exit $failures
