#!/bin/bash
# quendal end to end: each path of the launcher against the built program, with a settings file, CD
# folders, an installer script and a browser script of our own (no network, no real browser).
# Usage: quendal_e2e.sh <quendal>
set -u
QUENDAL=$1
WORK=$(mktemp -d /tmp/quendal-e2e-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "FAIL [$row]: $*"
    failures=$((failures + 1))
}

# The browser: records the URL it is given and the shortcut that the launcher wrote for it.
cat > "$WORK/opener.sh" <<'OPENER'
#!/bin/sh
printf '%s\n' "$1" > "$OPENER_LOG"
for f in "$NOVU_ROOT"/programs/*.url; do cat "$f"; printf '\n'; done >> "$OPENER_LOG"
OPENER
chmod +x "$WORK/opener.sh"

# A fresh machine: the service's folders, an empty settings file, an empty CD.
fresh() {
    row=$1
    rm -rf "$WORK/m"
    mkdir -p "$WORK/m/novu/programs" "$WORK/m/cd"
    : > "$WORK/m/quendal.ini"
    export QUENDAL_SETTINGS_FILE="$WORK/m/quendal.ini" QUENDAL_CDROM_ROOTS="$WORK/m/cd"
    export QUENDAL_OPENER="$WORK/opener.sh" OPENER_LOG="$WORK/m/opened" NOVU_ROOT="$WORK/m/novu"
    export QUENDAL_MSGBOX_ANSWERS=cancel
    unset QUENDAL_HEADLESS_WINDOW_FAILS
}

# What an installer writes: the client and its settings (the open command quoted, with "%1").
settings_of_installed_client() {
    cat <<INI
HKEY_LOCAL_MACHINE\\Software\\Classes\\.spi\\@=NovuClient
HKEY_LOCAL_MACHINE\\Software\\Classes\\NovuClient\\Shell\\Open\\command\\@="$WORK/m/novu/novu client" "%1"
HKEY_LOCAL_MACHINE\\Software\\Tarrow\\Novu\\Main\\Root Directory=$WORK/m/novu
INI
}
install_client() {
    touch "$WORK/m/novu/novu client"
    settings_of_installed_client >> "$WORK/m/quendal.ini"
}
# An installer script on the CD; with "works" it installs the client.
put_installer() {
    mkdir -p "$(dirname "$1")"
    if [ "${2:-}" = works ]; then
        { echo '#!/bin/sh'; echo "touch '$WORK/m/novu/novu client'"
          echo "cat >> '$WORK/m/quendal.ini' <<'INI'"; settings_of_installed_client; echo 'INI'; } > "$1"
    else
        printf '#!/bin/sh\nexit 0\n' > "$1"
    fi
    chmod +x "$1"
}

# run <expected code> <arguments...>: the program's boxes land in $WORK/m/boxes.
run() {
    local want=$1
    shift
    timeout 30 "$QUENDAL" "$@" 2> "$WORK/m/boxes"
    local got=$?
    [ "$got" = "$want" ] || fail "exit code $got, expected $want"
}
expect_box() {
    grep -qxF "box: $1" "$WORK/m/boxes" || fail "no box \"$1\" in: $(cat "$WORK/m/boxes")"
}
expect_opened() {
    local url="http://novu.example.net/pub/cgi-bin/login/login.cgi?game_id=$1"
    [ -f "$WORK/m/opened" ] || { fail "nothing opened"; return; }
    [ "$(sed -n 1p "$WORK/m/opened")" = "$url" ] || fail "opened $(sed -n 1p "$WORK/m/opened")"
    [ "$(sed -n 2,3p "$WORK/m/opened")" = "$(printf '[InternetShortcut]\nURL=%s' "$url")" ] ||
        fail "shortcut was: $(sed -n '2,$p' "$WORK/m/opened")"
    [ -z "$(ls -A "$WORK/m/novu/programs")" ] || fail "shortcut left behind"
}
expect_nothing_opened() {
    [ ! -e "$WORK/m/opened" ] || fail "opened $(cat "$WORK/m/opened")"
}

fresh "no argument"; install_client
run 2; expect_box "INVALID ARGUMENT COUNT: Format is: Ostrivel.exe <game_class_id>"; expect_nothing_opened
fresh "two arguments"; install_client
run 2 1 2; expect_box "INVALID ARGUMENT COUNT: Format is: Ostrivel.exe <game_class_id>"
fresh "abc"; install_client
run 3 abc; expect_box "NON NUMERIC ARGUMENT: First argument must be a number (the game class id)"; expect_nothing_opened
fresh "0, installed"; install_client
run 0 0; expect_opened 0
fresh "12x, installed"; install_client
run 0 12x; expect_opened 12x
fresh "42, installed"; install_client
run 0 42; expect_opened 42; [ ! -s "$WORK/m/boxes" ] || fail "boxes shown: $(cat "$WORK/m/boxes")"
fresh "not installed, no CD, Cancel"
run 1 7
expect_box "INSTALLER NOT FOUND: Please put CD with NOVU installer in CD drive"
expect_box "INSTALLER NOT FOUND: Look for installer at http://novu.example.net"
grep -qxF "modeless: Looking for NOVU installer..." "$WORK/m/boxes" || fail "no search window"
expect_nothing_opened
fresh "installer two folders deep"
put_installer "$WORK/m/cd/disk1/setup/NovuTest.exe" works
run 0 9; expect_opened 9
fresh "installer runs, client still missing"
put_installer "$WORK/m/cd/a/b/NovuTest.exe"
run 4 9; expect_box "INSTALL FAILURE: Installation failed or was cancelled"; expect_nothing_opened
fresh "installer that cannot run"
mkdir -p "$WORK/m/cd/x"; echo "not a program" > "$WORK/m/cd/x/NovuTest.exe"
run 4 9
fresh "installer only under Recycled"
put_installer "$WORK/m/cd/Recycled/NovuTest.exe" works
run 1 9; expect_nothing_opened
fresh "link loop on the CD"
ln -s "$WORK/m/cd" "$WORK/m/cd/loop"
run 1 9
fresh "installer on the second drive"
put_installer "$WORK/m/late/NovuTest.exe" works
export QUENDAL_CDROM_ROOTS="$WORK/m/cd:$WORK/m/late"
run 0 9; expect_opened 9
fresh "window creation fails"; install_client
export QUENDAL_HEADLESS_WINDOW_FAILS=1
run 5 1; expect_box "MY ERROR BOX: error creating my main window"; expect_nothing_opened

# As a user starts it: the real backend (its hidden window under a virtual display), no scripted
# boxes. LeakSanitizer's exit-time scan trips over the display libraries' own allocations.
if command -v xvfb-run > /dev/null; then
    fresh "real backend, 42, installed"; install_client
    unset QUENDAL_MSGBOX_ANSWERS
    ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$QUENDAL" 42 2> "$WORK/m/boxes"
    got=$?
    [ "$got" = 0 ] || fail "exit code $got: $(cat "$WORK/m/boxes")"
    expect_opened 42
    # The search window comes and goes on the worker's thread while the installer runs.
    fresh "real backend, installer on the CD"
    put_installer "$WORK/m/cd/a/b/NovuTest.exe" works
    unset QUENDAL_MSGBOX_ANSWERS
    ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$QUENDAL" 43 2> "$WORK/m/boxes"
    got=$?
    [ "$got" = 0 ] || fail "exit code $got: $(cat "$WORK/m/boxes")"
    expect_opened 43
fi

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "quendal end to end: all rows passed"
