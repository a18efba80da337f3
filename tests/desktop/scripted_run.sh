#!/bin/sh
# A user's session on the desktop in fresh processes of the program given
# first: Xvfb with openbox as the window manager, the accessibility bus the
# driver reads the controls' places from, and scripted_run.py sending real
# X events through xdotool. The screen's pictures after each step, and what
# each start wrote on its error stream, are left in the folder given second;
# the third argument is the number of fresh starts (10 when left out).
# Skipped (status 77) where Xvfb, openbox, xdotool, ImageMagick's import,
# D-Bus or Python's AT-SPI binding are missing.
ostrel=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shots=$2
starts=${3:-10}
here=$(dirname "$0")
for tool in Xvfb openbox xdotool import dbus-run-session; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x $launcher ] || { echo "at-spi-bus-launcher is not installed: skipped"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi is not installed: skipped"; exit 77; }
. "$(dirname "$0")/xvfb_start.sh"
rm -rf "$shots"
mkdir -p "$shots" "$folder/work" "$folder/runtime"
chmod 700 "$folder/runtime"
# The session bus, the accessibility bus and the window manager live as
# long as the driver: dbus-run-session ends them with it.
DISPLAY=$display XDG_RUNTIME_DIR=$folder/runtime \
    dbus-run-session -- sh -c '
        '$launcher' --launch-immediately >/dev/null 2>&1 &
        bus=$!
        openbox >/dev/null 2>&1 &
        wm=$!
        sleep 1
        /usr/bin/python3 "$0" "$@" 2>&1
        status=$?
        kill $wm $bus 2>/dev/null
        exit $status' "$here/scripted_run.py" "$ostrel" "$folder/work" "$shots" "$starts" 2>"$folder/bus.log"
status=$?
[ $status -eq 0 ] || fail "the scripted run ended with $status (pictures in $shots)"
echo "1 passed, 0 failed ($starts fresh starts, $(ls "$shots" | grep -c png) pictures in $shots)"
