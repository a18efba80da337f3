#!/usr/bin/env bash
# Fails when library code spells a number of a tabled kind as a literal
# instead of taking its name from the kind's .def table: a local constant of
# an object type code, a record type or a view code, an object type code
# compared with, passed or returned as a number, a record type returned as a
# number, a formula opcode number, a method code compared with a number;
# and a file-local copy of the shared case and trimming helpers.
# Each finding is named by file and line.
set -u
top=${1:-$(git rev-parse --show-toplevel)}
cd "$top" || exit 2

# The library folders (and the program's) of the order of layers, by their
# top folder.
folders=$(awk '!/^[[:space:]]*(#|$)/ && $2 != "outside" { split($1, part, "/"); print part[1] }' \
            "$(dirname "$0")/layers.txt" | sort -u | tr '\n' ' ')
existing=$(for f in $folders; do [ -d "$f" ] && echo "$f"; done)
bad=0

# Prints the findings of one extended regular expression over the sources,
# leaving out the files given after the message.
check() {
  local pattern=$1 message=$2
  shift 2
  local found
  found=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" $existing | grep -vF "$(printf '%s\n' "${@:-/nothing/}")")
  if [ -n "$found" ]; then
    printf '%s\n' "$found" | sed -E "s|^([^:]+:[0-9]+):.*|\1: $message|"
    bad=1
  fi
}

# Object type codes: a constant named after a row of the type table
# (kTypeSeries, kSeriesType, kSeriesTypeCode, kTypeCodeSeries ...) that
# holds a number of its own.
rows=$(sed -nE 's/^OBJECT_TYPE\([0-9]+, kType([A-Za-z]+),.*/\1/p' core/objects/type_codes.def | paste -sd'|')
[ -n "$rows" ] || { echo "check_tables: no rows read from core/objects/type_codes.def"; exit 2; }
rows="$rows|AlphaSeries|TextValue"
check "\bk(Type(Code)?($rows)|($rows)Type(Code)?)[[:space:]]*=[[:space:]]*[0-9]" \
  "object type code as a local constant; use its name from core/objects/type_codes.def"

# Object type codes compared with a number, or given as a number to the
# lookups by name and type (0, any type, stays a number).
check "GetTypeCode\(\)[[:space:]]*(==|!=)[[:space:]]*[0-9]|\bFind(PageObject|ObjectIn)\(.*,[[:space:]]*[1-9][0-9]*\)" \
  "raw object type code; use its name from core/objects/type_codes.def"

# An object class answering its type code as a number.
check "GetTypeCode\(\)[^;{]*\{[[:space:]]*return[[:space:]]*[0-9]" \
  "object type code returned as a number; use its name from core/objects/type_codes.def"

# Formula opcodes 25000 to 25424: only their table and the header that
# expands it (with the token numbers and arity bounds that have no row)
# write them.
check "\b25([0-3][0-9]{2}|4[01][0-9]|42[0-4])\b" \
  "raw formula opcode number; use its name from expr/eval/rpn_opcodes.def" \
  "expr/eval/rpn_code.h:"

# Workfile record types: a constant named for a record type (kTextRecordType,
# Scalar's kRecordType ...) that holds a number of its own (the error code
# kErrorNoRecordType is a row of the error table).
check "\bk[A-Za-z]*RecordType[[:space:]]*=[[:space:]]*[0-9]" \
  "record type as a local constant; use its name from core/files/record_types.def" \
  "core/text/error_codes.h:"

# A class answering its record type as a number.
check "RecordType\(\)[^;{]*\{[[:space:]]*return[[:space:]]*[0-9]" \
  "record type returned as a number; use its name from core/files/record_types.def"

# Estimation method codes compared with or given as a number.
check "\b(coarseMethod|fineMethod)\b[[:space:]]*(==|!=|<=|>=|<|>|=)[[:space:]]*[1-9]" \
  "raw estimation method code; use its name from estimation/equation/core/method_codes.def"

# View codes of the objects whose views have a table: a constant named
# after a row (kViewResults, kSheetView ...) that holds a number of its own.
views=$( {
  sed -nE 's/^EQUATION_VIEW\([0-9]+, kEquationView([A-Za-z]+)\).*/\1/p' estimation/equation/core/equation_views.def
  sed -nE 's/^MATRIX_VIEW\([0-9]+, kMatrixView([A-Za-z]+)[,)].*/\1/p' matrix/objects/matrix_views.def
  sed -nE 's/^ALPHA_VIEW\([0-9]+, kAlphaView([A-Za-z]+)\).*/\1/p' data/series/alpha_views.def
} 2>/dev/null | sort -u | paste -sd'|')
[ -n "$views" ] || { echo "check_tables: no rows read from the view tables"; exit 2; }
check "\bk(View($views)|($views)View)[[:space:]]*=[[:space:]]*[0-9]" \
  "view code as a local constant; use its name from the object's view table (equation_views.def, matrix_views.def, alpha_views.def)"

# Text helpers: upper and lower case and trimming are written once, in
# core/text/text_case.h, each folding and each set of blanks by its own name;
# a file-local Upper, Lower, Trim or Trimmed drifts from them unseen.
check "^[[:space:]]*((static|inline)[[:space:]]+)*(std::string|auto)[[:space:]]+(Upper|Lower|Trim|Trimmed)[[:space:]]*\\(" \
  "local text helper; use core/text/text_case.h" \
  "core/text/"

if [ "$bad" -ne 0 ]; then exit 1; fi
echo "tables: no local constants or raw numbers of tabled kinds, no local text helpers"
