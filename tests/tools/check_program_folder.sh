#!/bin/sh
# What the build lays out beside the program for the Help menu: the topic
# page of each context its topic items ask for and the navigation page
# below "Help Files", the sample programs' folder, and the four documents
# below "Docs", each a PDF of real text that names its title (read with
# pdftotext, poppler-utils, where it is installed).
set -eu
folder=$(cd "$(dirname "$1")" && pwd)
fail() { echo "$*"; exit 1; }
for page in index.html navigation.txt reference/objects_rtf.html reference/commands_rtf.html user/function_rtf.html \
            reference/matrix_rtf.html reference/program_rtf.html starting/wnewpage_rtf.html; do
  [ -s "$folder/Help Files/$page" ] || fail "no help page $folder/Help Files/$page"
done
[ -d "$folder/Example Files" ] || fail "no folder $folder/Example Files"
check() {
  file="$folder/Docs/$1"
  [ -s "$file" ] || fail "no document $file"
  [ "$(head -c 5 "$file")" = "%PDF-" ] || fail "$file is not a PDF file"
  if command -v pdftotext > /dev/null; then
    pdftotext "$file" - | grep -qF "$2" || fail "$file does not hold the text \"$2\""
  fi
}
check "Readme.pdf" "Ostrel 6 Read Me"
check "Ostrel 6 Users Guide I.pdf" "User's Guide I"
check "Ostrel 6 Users Guide II.pdf" "User's Guide II"
check "Ostrel 6 Command Ref.pdf" "Command Reference"
