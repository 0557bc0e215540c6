#!/usr/bin/env bash
# Two kdx programs under two virtual displays, each in its own copy of the data kit, set up one network
# game on the set-up screen over 127.0.0.1 as two players would and play it against each other. Each
# types his name; A: NETWORK, TCP/IP, HOST, the session's name KITMEET typed into the box it opens, OK;
# B: NETWORK, TCP/IP, the address typed into the address edit with Enter (the session list filled again,
# KITMEET on it), JOIN on the listed session. A chat line each way (Enter
# sends it). Inside the session A presses CHOOSE MAP, which lists the kit's four maps that seat two
# humans, and picks KITCOMMON, the second row, a map made for several players: both description lines
# name it. Each marks his own row ready, A starts, both play on the main map for more than 30 game
# days; A founds his company (the company tab's found row, OK), then B closes the start's news box with
# Enter, and once his own log shows that his world holds A's company, founds his own (the found row
# below A's company) and lays track, which A's map shows too, and A's side list holds
# both companies; each log names its own local player, and the two differ. Each logs the
# world's hash at every day's change, and the two logs agree on every day both reached while both
# played (the logs are taken before either program leaves). Then A's program is closed and B goes on
# alone, told that A left.
# Then three programs: A presses AUTO HOST, B AUTO JOIN, and both show one session of two rows; A
# presses BACK and confirms, B takes the host's part: its CHOOSE MAP opens the map chooser; and a
# third program C, whose TCP/IP connection was open meanwhile, finds B's session with REFRESH and
# joins it. B then chooses KITBRAES, whose five chairmen's seats give the two of them three computer
# chairmen: the list shows the four rows that fit and, one row down its scroll bar, the fifth. Last B
# presses SAVED GAMES, whose chooser opens under the one heading "SAVED GAMES", and CANCEL, which
# leaves KITBRAES chosen and MAPS down again.
# Each side's input script waits for the other sides' marks, or for what its own log shows, never for a
# time; the pinned clock makes the shots repeat. Shots are pinned (net_setup.sha256) with what depends
# on the machine or on which player drew the lower id blacked out: the memory and round-trip columns, the host's address, and the
# rows of a session of two, whose order follows the random player ids.
#   kdx_net_setup_xvfb.sh <kdx> <kdx-datakit> <kdx-window-check>
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
golden=$(cd "$(dirname "$0")" && pwd)/net_setup.sha256
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed: skipped"; exit 77; }
xvfb-run -a true >/dev/null 2>&1 || { echo "Xvfb cannot start: skipped"; exit 77; }
command -v convert >/dev/null || { echo "ImageMagick's convert not installed: skipped"; exit 77; }
dir=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}" ${watcher:-}; do kill "$p" 2>/dev/null || true; done
    [ -n "${KEEP_DIR:-}" ] && cp -r "$dir" "$KEEP_DIR"
    rm -rf "$dir"
}
trap cleanup EXIT
source "$(dirname "$0")/kit_copy.sh"
writeKitInto "$dir/a" "$DATAKIT" || { echo "data kit failed"; exit 1; }
cp -r "$dir/a" "$dir/b"
cp -r "$dir/a" "$dir/c"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export SDL_AUDIODRIVER=dummy
# A port range of its own, below the other network runs' (net_lockstep, net_lobby, the UDP tests).
export KDX_NET_PORT=$((20000 + ($$ % 600) * 16))

fail() {
    echo "FAILED: $*"
    for side in a b c; do
        [ -d "$dir/$side" ] || continue
        echo "--- $side"
        cat "$dir/$side.out" 2>/dev/null
        grep -v "^$" "$dir/$side/kdx.LOG" 2>/dev/null | tail -40
    done
    exit 1
}
# run SIDE: kdx in the side's folder on the side's script ($dir/SIDE.input), in a virtual display of
# its own, in the background.
run() {
    (cd "$dir/$1" && KDX_TEST_INPUT_SCRIPT="$dir/$1.input" timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$KDX" /D2 >"$dir/$1.out" 2>&1) &
    pids+=($!)
}
finish() {
    local bad=0 p
    for p in "${pids[@]}"; do wait "$p" || bad=1; done
    pids=()
    [ $bad -eq 0 ] || fail "a program failed"
}
# Until every file named exists; fails when every program has ended first.
awaitFiles() {
    local f missing p alive
    while :; do
        missing=0
        for f in "$@"; do [ -f "$dir/$f" ] || missing=1; done
        [ $missing -eq 0 ] && return 0
        alive=0
        for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
        [ $alive -eq 1 ] || fail "the programs ended before $*"
        sleep 0.2
    done
}
# The last day the side's own log names at a day's change, or 0 before its first.
lastDay() { grep -a -o "^Day [0-9]*" "$dir/$1/kdx.LOG" 2>/dev/null | tail -1 | cut -d' ' -f2 | grep . || echo 0; }
# Until the side's own log names a day after the one given; fails when every program has ended first.
awaitDayPast() {
    local p alive
    while [ "$(lastDay "$1")" -le "$2" ]; do
        alive=0
        for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
        [ $alive -eq 1 ] || fail "the programs ended before $1 passed day $2"
        sleep 0.2
    done
}
# Lines "DELTA verb ..." made absolute, each DELTA counting from the line before; "wait", "repeat" and
# "until" lines pass as they are and start the count again.
timed() { awk '$1 == "wait" || $1 == "repeat" || $1 == "until" { print; t = 0; next } { t += $1; $1 = t; print }'; }
backspaces() { for _ in $(seq 1 "$1"); do echo "60 key 8"; done; }
# While a game runs, Enter every half second closes whatever news box the clock opened: a box opened
# by the clock's own pass holds that program's clock until it is closed.
enters() { for _ in $(seq 1 "$1"); do echo "500 key 13"; done; }
# B's track, a straight run across the open ground the view opens on. A box the clock opens (a
# building the first of its kind) takes the drag while it shows, however late the two machines bring
# it: the drag is made again once Enter has closed any, and over the track the first laid, it lays
# nothing more.
drag() {
    echo "1000 down 500 330"
    echo "300 move 530 310"
    echo "300 move 560 290"
    echo "300 move 590 265"
    echo "300 move 600 258"
    echo "1500 up 600 258"
}
# The player's name typed over the one offered (3227, Enter takes it).
name() {
    echo "500 click 850 100"
    backspaces 30
    echo "200 text $1"
    echo "200 key 13"
}
# The session's name typed into the box HOST opens (517): a click in its field, the offered name rubbed
# out, the name typed, Enter ends the typing and OK the box.
sessionName() {
    echo "1500 click 510 316"
    backspaces 30
    echo "200 text $1"
    echo "$((${#1} * 50 + 500)) key 13"
    echo "500 click 402 467"
}
# The own row marked ready: a press on each row of two, the other's answered by its box's Enter.
ready() {
    echo "500 click 100 367"
    echo "500 key 13"
    echo "500 click 100 387"
    echo "500 key 13"
}
# A short chat line typed into the chat edit and sent with Enter once the last key is in.
chat() {
    echo "500 click 700 574"
    echo "200 text $1"
    echo "$((${#1} * 50 + 500)) key 13"
}
# The first visit: the two hints closed, the names typed, then the network panel with its one-time
# notice closed, and TCP/IP.
{
    echo "clock 10"
    timed <<LINES
6000 key 13
500 key 13
$(name HOSTA)
500 click 956 710
500 key 13
500 click 85 605
2000 click 250 357
$(sessionName KITMEET)
2000 key 44
500 mark $dir/a_hosted
wait file $dir/b_joined
$(chat "EVENING")
1000 mark $dir/a_chat
wait file $dir/b_chat
2000 key 44
500 click 105 147
1000 click 160 167
500 click 93 415
2000 key 44
500 mark $dir/a_chose
wait file $dir/b_saw
$(ready)
500 mark $dir/a_ready
wait file $dir/b_ready
3000 click 930 630
500 mark $dir/a_started
2500 key 44
500 key 13
1000 click 669 527
1000 click 600 556
100 click 600 556
2000 click 401 690
$(enters 6)
500 key 44
500 mark $dir/a_founded
$(enters 40)
wait file $dir/b_founded
$(enters 52)
500 key 44
500 mark $dir/a_played
wait file $dir/b_played
wait file $dir/compared
500 close
LINES
} >"$dir/a.input"
{
    echo "clock 10"
    timed <<LINES
6000 key 13
500 key 13
$(name JOINB)
wait file $dir/a_hosted
500 click 956 710
500 key 13
500 click 85 605
2000 click 180 488
200 text 127.0.0.1
200 key 13
2000 key 44
500 click 100 357
2000 mark $dir/b_joined
wait file $dir/a_chat
$(chat "HELLO")
1000 mark $dir/b_chat
wait file $dir/a_chose
2000 key 44
500 mark $dir/b_saw
wait file $dir/a_ready
$(ready)
500 mark $dir/b_ready
wait file $dir/a_started
5000 key 44
$(enters 16)
repeat
500 key 13
until file $dir/b_holds_a
1000 click 669 527
1000 click 600 608
100 click 600 608
2000 key 44
500 click 401 690
$(enters 6)
500 key 44
500 click 35 103
$(drag)
$(enters 2)
$(drag)
2000 key 44
500 mark $dir/b_founded
$(enters 70)
500 key 44
500 mark $dir/b_played
wait file $dir/a_played
wait file $dir/compared
wait file $dir/a_gone
3000 key 44
500 key 13
500 close
LINES
} >"$dir/b.input"
run a
run b
# B founds once its own world holds A's company, which its side list shows above the found row: A's
# founding ran on A before the day A had reached when it marked it ended (the start's day when A has
# logged none yet), so once B's own log has passed that day, B's world holds it too. Meanwhile B runs
# on, closing the news boxes its clock opens. A watch that fails ends the programs, and so the run.
(
    awaitFiles a_founded
    awaitDayPast b "$(lastDay a)"
    touch "$dir/b_holds_a"
) || for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done &
watcher=$!
# Once both have played, and before either leaves, each log holds only days played together: after
# one program closes, the other hands its chairman to the computer.
awaitFiles a_played b_played
for side in a b; do cp "$dir/$side/kdx.LOG" "$dir/$side.log" 2>/dev/null; done
touch "$dir/compared"
wait "${pids[0]}" || fail "A failed"
pids=("${pids[1]}")
touch "$dir/a_gone"
finish

# Each log: the day hashes written at each day's change; every day both reached carries one hash, and
# they reached at least 30 days of play.
hashes() { grep -a -o "Day [0-9]* hash [0-9a-f]*" "$dir/$1.log" | sort -u; }
hashes a >"$dir/a.days"
hashes b >"$dir/b.days"
[ -s "$dir/a.days" ] && [ -s "$dir/b.days" ] || fail "no day hashes logged"
first=$(awk 'NR == 1 { print $2 }' "$dir/a.days")
common=$(join <(awk '{ print $2, $4 }' "$dir/a.days" | sort) <(awk '{ print $2, $4 }' "$dir/b.days" | sort))
[ -n "$common" ] || fail "the two machines share no day"
echo "$common" | awk '$2 != $3 { bad = 1; print "day " $1 ": " $2 " against " $3 } END { exit bad }' ||
    fail "the machines' worlds differ"
last=$(echo "$common" | sort -n | tail -1 | cut -d' ' -f1)
[ $((last - first)) -ge 30 ] || fail "only $((last - first)) days played together"
# Each machine plays its own chairman.
localA=$(grep -a -o "Local player .*" "$dir/a.log" | tail -1 | tr -d '\r')
localB=$(grep -a -o "Local player .*" "$dir/b.log" | tail -1 | tr -d '\r')
[ -n "$localA" ] && [ -n "$localB" ] || fail "a log names no local player"
[ "$localA" != "$localB" ] || fail "both machines play $localA"
echo "A: $localA; B: $localB"
echo "played days $first to $last in step: $(echo "$common" | sort -n | tail -1)"
# Shots. A: hosted alone (1), B joined and the chat (2), the map chosen (3), the game (4), A's company
# founded (5), B's company and track (6). B: the session list with the name A typed (1), the
# session with the map and the chat (2), the game (3).
for side in a b; do
    for n in 1 2 3; do
        [ -f "$dir/$side/kdx24_00$n.pcx" ] || fail "no shot $n of $side"
    done
done
[ -f "$dir/a/kdx24_004.pcx" ] || fail "A took no shot on the map"
changed=$("$CHECK" --diff "$dir/a/kdx24_003.pcx" "$dir/a/kdx24_004.pcx" 60,20,880,440) || fail "cannot compare the shots"
[ "$changed" -gt 200000 ] || fail "A's map did not take the screen ($changed pixels changed)"
# The lower row of the player list holds a second player on both sides once B has joined.
rows=34,378,440,18
[ "$("$CHECK" --diff "$dir/a/kdx24_001.pcx" "$dir/a/kdx24_002.pcx" $rows)" -gt 50 ] || fail "A shows one row"
# region SHOT X,Y,W,H: the rectangle's pixels as a hash.
region() {
    local x y w h
    IFS=, read -r x y w h <<<"$2"
    convert "$1" -crop "${w}x${h}+${x}+${y}" +repage rgb:- | sha256sum | cut -d' ' -f1
}
# The description line (3234) names the chosen map alike on both machines.
description=30,100,480,18
[ "$(region "$dir/a/kdx24_003.pcx" $description)" = "$(region "$dir/b/kdx24_002.pcx" $description)" ] ||
    fail "the two description lines differ"
# The chat list holds both lines alike on both machines.
chatList=541,450,460,100
[ "$(region "$dir/a/kdx24_002.pcx" $chatList)" = "$(region "$dir/b/kdx24_002.pcx" $chatList)" ] ||
    fail "the two chat lists differ"
# B's game: the founding window (4), the company founded, its cash in the status bar (5), the track
# tool (6), the game at the end of the days played (7), and once A has left, the box telling of it (8)
# over the map.
[ -f "$dir/b/kdx24_008.pcx" ] || fail "B took no shot after A left"
[ "$("$CHECK" --diff "$dir/b/kdx24_003.pcx" "$dir/b/kdx24_005.pcx" 760,720,240,30)" -gt 50 ] ||
    fail "B's status bar shows no company cash"
[ "$("$CHECK" --diff "$dir/b/kdx24_007.pcx" "$dir/b/kdx24_008.pcx" 243,153,488,380)" -gt 20000 ] ||
    fail "B shows no box after A left"
# B's drag laid track (a straight run across open ground) and paid for it: the drag's area and B's
# cash changed from the company founded (5) to the end of the days played (7), the command having gone
# round the session however slowly the two machines ran. A, whose view opens on the same
# place, shows that track too at its end of the days played (4 against 6).
track=470,250,140,110
[ "$("$CHECK" --diff "$dir/b/kdx24_005.pcx" "$dir/b/kdx24_007.pcx" $track)" -gt 500 ] || fail "B's drag laid no track"
[ "$("$CHECK" --diff "$dir/b/kdx24_005.pcx" "$dir/b/kdx24_007.pcx" 880,715,120,16)" -gt 20 ] ||
    fail "B's track cost nothing"
[ -f "$dir/a/kdx24_006.pcx" ] || fail "A took no shot after B founded"
[ "$("$CHECK" --diff "$dir/a/kdx24_004.pcx" "$dir/a/kdx24_006.pcx" $track)" -gt 500 ] || fail "A shows no track of B's"
# A founds first (the company tab's found row, OK): A's status bar shows its cash (4 against 5). A's
# side list, which held A's company and the found row (5), holds B's company as its second row once
# B has founded (6).
[ "$("$CHECK" --diff "$dir/a/kdx24_004.pcx" "$dir/a/kdx24_005.pcx" 880,715,120,16)" -gt 20 ] ||
    fail "A's status bar shows no company cash"
[ "$("$CHECK" --diff "$dir/a/kdx24_005.pcx" "$dir/a/kdx24_006.pcx" 520,590,225,50)" -gt 500 ] ||
    fail "A's side list shows no second company"
for side in a b; do mkdir -p "$dir/$side/first" && mv "$dir/$side"/kdx24_*.pcx "$dir/$side/first/"; done

# Second phase: three programs. B presses AUTO JOIN once A's AUTO HOST session is open; A takes its
# shot once B has joined. B's lines after the press last past a second look at the sessions, which
# AUTO JOIN makes 3 s after an empty one, before its script waits. A presses BACK and confirms; C,
# whose connection is open meanwhile, presses REFRESH once B hosts, and JOIN, and takes its shot 3 s
# later, when the join has long ended (a key sent while it waits reaches no screen, and a script's wait
# for a file would hold the pinned clock the join's wait runs on).
{
    echo "clock 10"
    timed <<LINES
3000 click 956 710
500 click 85 605
2000 click 105 652
500 mark $dir/a_hosting
wait file $dir/b_auto
1000 key 44
500 mark $dir/a_auto
wait file $dir/c_open
500 click 770 630
1000 key 13
1000 mark $dir/a_left
wait file $dir/done
500 close
LINES
} >"$dir/a.input"
{
    echo "clock 10"
    timed <<LINES
3000 click 956 710
500 click 85 605
wait file $dir/a_hosting
2000 click 265 652
8000 key 44
500 mark $dir/b_auto
wait file $dir/a_left
3000 key 44
500 click 105 147
1500 key 44
500 click 180 417
1000 mark $dir/b_host
wait file $dir/c_shot
500 click 105 147
1500 click 160 147
500 click 93 407
2000 key 44
500 click 488 426
1000 key 44
500 click 250 459
2000 key 44
500 click 740 417
1500 key 44
500 mark $dir/b_lobby
wait file $dir/done
500 close
LINES
} >"$dir/b.input"
{
    echo "clock 10"
    timed <<LINES
6000 key 13
500 key 13
$(name GUESTC)
500 click 956 710
500 key 13
500 click 85 605
2000 mark $dir/c_open
wait file $dir/b_host
500 click 400 357
2000 key 44
500 mark $dir/c_listed
500 click 100 357
3000 key 44
500 mark $dir/c_shot
wait file $dir/done
500 close
LINES
} >"$dir/c.input"
run a
run b
run c
awaitFiles a_left b_host c_shot b_lobby
touch "$dir/done"
finish
for side in a b; do
    [ -f "$dir/$side/kdx24_001.pcx" ] || fail "no shot of $side's automatic session"
    [ "$("$CHECK" --diff "$dir/$side/first/kdx24_001.pcx" "$dir/$side/kdx24_001.pcx" $rows)" -gt 50 ] ||
        fail "$side's automatic session shows one row"
done
for n in 2 3; do [ -f "$dir/b/kdx24_00$n.pcx" ] || fail "no shot $n of B's hosting"; done
[ -f "$dir/c/kdx24_001.pcx" ] || fail "no shot of C's session list"
# C joined B's session, which lists the two of them.
grep -a "^Joined session" "$dir/c/kdx.LOG" | tr -d '\r' | grep -q "^Joined session KDX_Host  *2$" ||
    fail "C's log names no seat in B's session of two"
[ -f "$dir/c/kdx24_002.pcx" ] || fail "no shot of C's seat in B's session"
# B's CHOOSE MAP, pressed once B hosts, opens the map chooser over the session's panel.
chooser=20,125,480,315
[ "$("$CHECK" --diff "$dir/b/kdx24_002.pcx" "$dir/b/kdx24_003.pcx" $chooser)" -gt 20000 ] ||
    fail "B's CHOOSE MAP opened no chooser"
# B's lobby of five rows (4), then scrolled down a row (5); the chooser's OK, pressed where the
# third row lies under it, chose the map.
for n in 4 5; do [ -f "$dir/b/kdx24_00$n.pcx" ] || fail "no shot $n of B's lobby"; done
[ "$("$CHECK" --diff "$dir/b/kdx24_004.pcx" "$dir/b/kdx24_005.pcx" 34,358,440,78)" -gt 50 ] ||
    fail "B's player list did not scroll"
# B's SAVED GAMES opened the saved games' chooser (6); its CANCEL put MAPS down again (7).
for n in 6 7; do [ -f "$dir/b/kdx24_00$n.pcx" ] || fail "no shot $n of B's saved games"; done
[ "$("$CHECK" --diff "$dir/b/kdx24_005.pcx" "$dir/b/kdx24_006.pcx" 531,125,480,315)" -gt 20000 ] ||
    fail "B's SAVED GAMES opened no chooser"
[ "$("$CHECK" --diff "$dir/b/kdx24_006.pcx" "$dir/b/kdx24_007.pcx" 30,444,290,30)" -gt 50 ] ||
    fail "B's choice buttons stayed on SAVED GAMES"

# The pinned shots, what depends on the machine blacked out: on the session list the host's address;
# on a player list its memory and round-trip columns, or with "rows" every row, whose order follows
# the random player ids.
masked() {
    local area
    case $2 in
    sessions) area="rectangle 30,400 510,430" ;;
    list) area="rectangle 200,354 300,584" ;;
    rows) area="rectangle 30,354 500,584" ;;
    lobby) area="rectangle 30,354 500,396" ;;
    scrolled) area="rectangle 30,354 500,376" ;;
    esac
    convert "$1" -fill black -draw "$area" rgb:- | sha256sum | cut -d' ' -f1
}
# The two rows of a session of two as one hash whichever comes first: their light pixels only (names and
# marks; the panel's grain differs from row to row), memory and round trip blacked out.
twoRows() {
    local y
    for y in 358 378; do
        convert "$1" -fill black -draw "rectangle 200,354 300,584" -fuzz 25% +opaque white \
            -crop "440x18+34+$y" +repage rgb:- | sha256sum | cut -d' ' -f1
    done | sort | sha256sum | cut -d' ' -f1
}
{
    echo "a1 $(masked "$dir/a/first/kdx24_001.pcx" list)"
    echo "a2 $(masked "$dir/a/first/kdx24_002.pcx" rows)"
    echo "a3 $(masked "$dir/a/first/kdx24_003.pcx" rows)"
    echo "b1 $(masked "$dir/b/first/kdx24_001.pcx" sessions)"
    echo "b2 $(masked "$dir/b/first/kdx24_002.pcx" rows)"
    echo "b-chooser $(masked "$dir/b/kdx24_003.pcx" rows)"
    echo "b-lobby $(masked "$dir/b/kdx24_004.pcx" lobby)"
    echo "b-lobby-scrolled $(masked "$dir/b/kdx24_005.pcx" scrolled)"
    echo "b-saved-games $(masked "$dir/b/kdx24_006.pcx" scrolled)"
    echo "b-saved-games-cancelled $(masked "$dir/b/kdx24_007.pcx" scrolled)"
    echo "c1 $(masked "$dir/c/kdx24_001.pcx" sessions)"
    echo "c2 $(masked "$dir/c/kdx24_002.pcx" rows)"
    echo "c2-rows $(twoRows "$dir/c/kdx24_002.pcx")"
} >"$dir/shots.sha256"
if [ "${KDX_E2E_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$dir/shots.sha256" "$golden"
    echo "golden hashes rewritten: $golden"
fi
diff "$golden" "$dir/shots.sha256" || fail "the shots differ from the golden ones in $(basename "$golden")"
echo "kdx network set-up: passed"
