#!/bin/sh
# The desktop on a real X server: starts Xvfb on a free display and runs
# the desktop frame's session tests on Qt's xcb platform (a workfile
# opened, a series double-clicked, an equation estimated from the menu and
# its views, a graph, a spool, a group, a database, save, close all), the
# table layout and the command strip's tests with them, and the mouse on
# the borders preview, a drag onto a spool and the status bar's fields,
# every dialog template laid out in the X server's fonts and the keyboard's
# mnemonics, and the help over the help folder given third (a search, F1 in
# an equation window, and the Users Guide's first analysis on the sample
# data beside it). A picture of each window kind is written to the folder
# given second. Skipped (status 77) where Xvfb is not installed.
tests=$1
shots=$2
help=$3
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$(dirname "$0")/xvfb_start.sh"

rm -rf "$shots"
mkdir -p "$shots"
DISPLAY=$display QT_QPA_PLATFORM=xcb OSTREL_SHOT_DIR=$shots XDG_RUNTIME_DIR=$folder OSTREL_HELP_FOLDER=$help \
    "$tests" --gtest_filter='SessionTest.*:TableFitTest.*:CommandStripLayoutTest.*:BorderPreviewTest.*:SpoolDropTest.*:StatusFieldsTest.*:HelpOnTheDesktopTest.*:MenuClickTest.*:Choices/QuickEstimateTest.*:Ways/WindowCloseTest.*:ClosingTest.*:ButtonBarsTest.*:ProgramRunTest.*:WorkfileListTest.*:SpoolWindowTest.*:FrozenGraphTest.*:Kinds/NewObjectTest.*:DialogLayoutTest.*:MnemonicsTest.*' >"$folder/run.log" 2>&1
status=$?
[ $status -eq 0 ] || { cat "$folder/run.log"; fail "the session on $display ended with $status"; }
pictures="workfile series equation equation-output equation-residual-graph graph spool group"
# The help's pictures come from the help the build laid out.
[ -n "$help" ] && pictures="$pictures help-search help-equation guide-workfile guide-equation"
for kind in $pictures; do
    [ -s "$shots/$kind.png" ] || fail "no picture of the $kind window in $shots"
done
echo "1 passed, 0 failed ($(ls "$shots" | wc -l) pictures in $shots)"
