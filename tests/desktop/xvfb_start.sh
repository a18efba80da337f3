# Sourced by the desktop's scripts that need a real X server: a temporary
# folder ($folder, removed at exit with the server), fail(), and Xvfb
# started on a free display, whose name is then in $display.
folder=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks the display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
server=$!
tries=0
while [ ! -s "$folder/display" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    kill -0 "$server" 2>/dev/null || fail "Xvfb ended: $(cat "$folder/xvfb.log")"
    sleep 0.05
done
display=:$(head -n 1 "$folder/display")
