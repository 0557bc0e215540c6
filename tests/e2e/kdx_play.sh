#!/usr/bin/env bash
# A whole game as a new player plays it, under a virtual display, on the kit map KITPLAY (two towns on
# flat land, a chairman with founding money, from 1 November): the set-up screen's single player, new
# game, the chooser's KITPLAY and start open the map, and the clock is paused while the line is built.
# The company tab's found-new-company row opens the founding window, whose OK founds the company; the
# track tool lays a line between the towns, the station tool puts a station at each end (each revealed
# on the station screen, the first over the pop-up of the first building of its kind); the train button
# buys an engine, whose train screen lists both stations; back on the map the clock runs faster, the
# train carries the towns' passengers, whose record delivery asks the train's name (Enter keeps the
# one offered). January opens the year-end book by itself on its cover; its tabs turn to the company,
# the events and the company rankings, whose next-page link turns to the rankings by net income, and
# Enter to the chairmen; closed, the year's revenue wins the
# scenario: the win dialog's OK, No to keep playing, the name prompt (a click in the field, the offered
# name wiped, "ADA" typed, Enter ends the typing, OK), the high-score table with its row marked (shot on
# a Print Screen's release alone, since any key pressed closes it), a key, the start screen; then the
# window is closed. hiscore.dat must hold the typed name at the head of the scenarios' list.
# Before the clock runs, Control+S saves the game as PLAY1 (a click in the chooser's field, the offered
# name wiped, the name typed, Enter ends the typing, OK saves) and Control+L loads it back (its row, OK):
# the same date, money and train; kdx-sim runs the saved file 30 days. Logging is on (/D2): the log
# must show one shut-down and no leak report.
# Print Screen shoots each step; every shot must differ from the one before, and all match
# tests/e2e/play.sha256 (KDX_E2E_UPDATE_GOLDEN=1 rewrites it, only on purpose). How to redo the shots:
# tests/e2e/play.md. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
SIM=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
steps=("the main map of KITPLAY" "the company founded" "the track laid" "the first station's pop-up"
    "the first station revealed" "back on the map" "the second station revealed" "back on the map"
    "the buy window" "the new train's screen" "back on the map with the train" "the save chooser"
    "the name to save under" "the load chooser" "the loaded game" "days gone by"
    "the record delivery's name" "the year-end book's cover" "its company chapter"
    "its text events chapter" "its company rankings by revenue" "its company rankings by net income"
    "its chairmen chapter" "the win dialog" "keep playing?" "the name prompt"
    "the name typed" "the high-score table" "the start screen")
inputScript <<'SCRIPT'
6000 key 13
6500 key 13
7000 click 770 710
7500 click 620 488
8000 click 90 145
8500 click 161 222
9500 click 94 417
10500 click 930 630
12000 key 44
12500 key 19
14000 click 669 527
15000 click 596 553
15100 click 596 553
16500 click 401 690
17500 key 44
18000 click 35 103
19000 down 500 330
19300 move 530 310
19600 move 560 290
19900 move 590 265
20200 move 600 258
22000 up 600 258
23500 key 44
24000 click 36 150
24500 move 490 330
25000 move 500 333
25500 click 500 333
28000 key 44
28500 click 486 668
30000 key 44
30500 click 938 703
32500 key 44
33000 click 36 150
33500 move 600 258
34000 move 608 262
34500 click 608 262
37000 key 44
38000 click 938 703
40000 key 44
40500 click 35 290
42000 key 44
42500 click 220 230
43000 click 559 491
46000 key 44
46500 click 938 563
48000 key 44
48500 key 83 ctrl
49500 key 44
49800 click 300 560
50000 key 8
50050 key 8
50100 key 8
50150 key 8
50200 key 8
50250 key 8
50300 key 8
50350 key 8
50400 key 8
50450 key 8
50500 key 8
50550 key 8
50600 key 8
50650 key 8
50700 key 8
50750 key 8
50800 key 8
50850 key 8
50900 key 8
50950 key 8
51100 text P
51200 text L
51300 text A
51400 text Y
51500 text 1
52500 key 13
53000 key 44
53500 click 293 601
54000 key 76 ctrl
55000 click 377 146
55500 key 44
56000 click 255 600
58000 key 44
58500 key 19
59000 key 107
59500 key 107
68000 key 44
82000 key 44
82500 key 13
84000 key 44
84500 click 752 119
85500 key 44
86000 click 752 211
87000 key 44
87500 click 752 303
88500 key 44
89000 click 660 535
90000 key 44
90500 key 13
91500 key 44
92000 click 711 571
94000 key 44
94500 click 512 523
96000 key 44
96500 click 571 467
98000 key 44
98300 click 511 317
98500 key 8
98550 key 8
98600 key 8
98650 key 8
98700 key 8
98750 key 8
98800 key 8
98850 key 8
98900 key 8
98950 key 8
99000 key 8
99050 key 8
99100 key 8
99150 key 8
99200 key 8
99250 key 8
99300 key 8
99350 key 8
99400 key 8
99450 key 8
99600 text A
99700 text D
99800 text A
100500 key 44
101000 key 13
101500 click 486 467
103000 keyup 44
103500 key 13
105000 key 44
106000 close
SCRIPT
runUnderXvfb 900 "$KDX" /D2
[ "$code" -eq 0 ] || fail "exit code $code"
steppedShots "${KDX_PLAY_SHOTS:-}"
checkLog
checkEachShotNew "${shots[@]}"
# The typed name heads the scenarios' list (count, the campaigns' count, then its first row: the name
# in 31 bytes and the scenario's title).
[ "$(stat -c %s hiscore.dat 2>/dev/null)" = 1704 ] || fail "no hiscore.dat of 1704 bytes"
[ "$(od -An -tu4 -N4 hiscore.dat | tr -d ' ')" -ge 1 ] || fail "the scenarios' list of hiscore.dat is empty"
[ "$(dd if=hiscore.dat bs=1 skip=8 count=31 2>/dev/null | tr -d '\0')" = ADA ] || fail "hiscore.dat's first row is not the typed name"
# The row names the scenario (the map the game started from), though the game was saved as PLAY1.
[ "$(dd if=hiscore.dat bs=1 skip=39 count=31 2>/dev/null | tr -d '\0')" = KITPLAY ] || fail "hiscore.dat's first row does not name the scenario KITPLAY"
[ -f games/PLAY1.GM2 ] || fail "the save left no games/PLAY1.GM2"
"$SIM" --world games/PLAY1.GM2 --days 30 >/dev/null 2>&1 || fail "kdx-sim cannot run the saved game"
checkShots "$here/play.sha256" "${shots[@]}"
echo "a whole game under a virtual display: passed"
