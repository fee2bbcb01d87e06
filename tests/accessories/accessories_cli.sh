#!/bin/sh
# The accessories end to end through zk2009's command line, as a user reaches them: the calendar
# from each toolbar's popup menu, its arrows across year ends, a day click, the converter both
# ways with its messages; the notes from each menu; the notepad typed into through the keyboard
# and the legacy engine, moved by its handle, hidden, shown again, and placed as saved at the
# next start.  Usage: accessories_cli.sh ZK2009 SCRATCH_DIR
. "$(dirname "$0")/../zk2009/prologue.sh"
# zk2009 on its own settings file; standard output in out.txt, standard error in err.txt.
run() {
  reg=$1
  shift
  "$Z" --registry "$reg" "$@" >out.txt 2>err.txt || fail "zk2009 $*: exit $?: $(cat err.txt)"
}
has() { grep -qF -- "$1" out.txt || fail "no line '$1' in: $(cat out.txt)"; }
# Each value of an option is refused as a bad argument (exit code 2): refused REG OPTION VALUE...
refused() {
  reg=$1 opt=$2
  shift 2
  for bad; do
    set +e
    "$Z" --registry "$reg" "$opt" "$bad" >/dev/null 2>&1
    rc=$?
    set -e
    [ $rc -eq 2 ] || fail "$opt $bad exited $rc"
  done
}

# The calendar from the Unicode toolbar's menu: by the item's name, by the toolbar's settings
# button and its popup menu, and from the legacy toolbar's.  Today: Pagume 5, 2018, marked.
for how in "--click mnuCalan" "--click frmZKU.cbExit --click frmZKU.mnuCalan" \
           "--engine legacy --layout 4 --click frmZK.cbExit --click frmZK.mnuCalan"; do
  rm -f menu.reg
  # shellcheck disable=SC2086
  run menu.reg --today 2026-09-10 $how --show frmCalan
  has "  ጳጉሜን (month 13) 2018"
  has "    1     2     3     4    [5]"
  has "  Ethiopian: day 5, month 13, year 2018   [To GC]"
  has "  Gregorian: day 10, month 9, year 2026   [To EC]"
done

# The arrows across year ends: from Pagume into Meskerem of the next year and back, the year
# arrows; a day click converts and is marked; today's mark comes back with its month.
run cal.reg --today 2026-09-10 --click mnuCalan --click frmCalan.Monthup --show frmCalan \
  --click "frmCalan.dateLabel(5)" --show frmCalan --click frmCalan.MonthDn --click frmCalan.MonthDn \
  --show frmCalan --click frmCalan.YearUp --click frmCalan.YearUp --click frmCalan.YearDown --show frmCalan
[ "$(grep -c '^frmCalan ' out.txt)" -eq 4 ] || fail "four renderings: $(cat out.txt)"
has "  መስከረም (month 1) 2019"
has "                                  1     2"
has "                                 <1>    2"
has "  Ethiopian: day 1, month 1, year 2019   [To GC]"
has "  Gregorian: day 11, month 9, year 2026   [To EC]"
has "  ነሐሴ (month 12) 2018"
has "  ነሐሴ (month 12) 2019"
awk '/^frmCalan /{n++} n==3 && /\[5\]/' out.txt | grep -q . && fail "Nehase marked today: $(cat out.txt)"

# The converter both ways, and each check with its message: nothing is converted then.
convert() {  # CASE EXPECTED-LINE [MESSAGE]
  set -- "$1" "$2" "${3:-}"
  rm -f conv.reg
  args=""
  for a in $1; do
    case $a in
      cmd*) args="$args --click frmCalan.$a" ;;
      *) args="$args --set frmCalan.$a" ;;
    esac
  done
  # shellcheck disable=SC2086
  run conv.reg --today 2026-09-10 --click mnuCalan $args --show frmCalan
  has "$2"
  if [ -n "$3" ]; then
    grep -qF "message box: $3 [OK] -> OK" err.txt || fail "$1: no message '$3': $(cat err.txt)"
  elif grep -q "message box" err.txt; then
    fail "$1: a message: $(cat err.txt)"
  fi
}
convert "txtDay=6 txtMonth=13 txtYear=1999 cmdToGC" "  Gregorian: day 11, month 9, year 2007   [To EC]"
convert "txtDay=1 txtMonth=1 txtYear=2093 cmdToGC" "  Gregorian: day 12, month 9, year 2100   [To EC]"
convert "txtDay1=29 txtMonth1=2 txtYear1=2008 cmdToEC" "  Ethiopian: day 21, month 6, year 2000   [To GC]"
convert "txtDay1=1 txtMonth1=1 txtYear1=1900 cmdToEC" "  Ethiopian: day 23, month 4, year 1892   [To GC]"
convert "txtDay=31 txtMonth=1 txtYear=2000 cmdToGC" "  Gregorian: day 10, month 9, year 2026   [To EC]" \
  "Please enter a valid day between 1 and 30."
convert "txtDay=6 txtMonth=13 txtYear=2000 cmdToGC" "  Gregorian: day 10, month 9, year 2026   [To EC]" \
  "Please enter a valid day, between 1 and 5."
convert "txtDay=1 txtMonth=14 txtYear=2000 cmdToGC" "  Gregorian: day 10, month 9, year 2026   [To EC]" \
  "Month can not be greater than 13."
convert "txtYear=0 cmdToGC" "  Gregorian: day 10, month 9, year 2026   [To EC]" "Please enter a four digit year."
convert "txtDay= cmdToGC" "  Gregorian: day 10, month 9, year 2026   [To EC]" "Please enter the day"
convert "txtDay1=29 txtMonth1=2 txtYear1=2007 cmdToEC" "  Ethiopian: day 5, month 13, year 2018   [To GC]" \
  "Please enter valid day."
convert "txtDay1=31 txtMonth1=4 txtYear1=2000 cmdToEC" "  Ethiopian: day 5, month 13, year 2018   [To GC]" \
  "Please enter valid day."
convert "txtYear1=abc cmdToEC" "  Ethiopian: day 5, month 13, year 2018   [To GC]" "please enter a four digit year"

# The converter never shows a cut year: Gregorian 1/1/0001 is in the Ethiopian year -7, the
# Ethiopian 1/1/9999 in the Gregorian year 10006.
convert "txtDay1=1 txtMonth1=1 txtYear1=0001 cmdToEC" "  Ethiopian: day 8, month 5, year -7   [To GC]"
convert "txtDay=1 txtMonth=1 txtYear=9999 cmdToGC" "  Gregorian: day 10, month 11, year 10006   [To EC]"
convert "txtDay=22 txtMonth=2 txtYear=9992 cmdToGC" "  Gregorian: day 1, month 1, year 10000   [To EC]"

# The notes from each toolbar's menu; an action aimed elsewhere closes them.
for how in "--click mnuNotes" "--engine legacy --layout 4 --click frmZK.cbExit --click frmZK.mnuNotes"; do
  rm -f notes.reg
  # shellcheck disable=SC2086
  run notes.reg $how --show fNotes --state --show fNotes
  has 'form fNotes "Notes" (shown modal)'
  has '    label lblNotes: "This version of Zanvik provides both Unicode and Non-unicode options. '
  has 'form fNotes "Notes" (not loaded)'
done

# The notepad under the legacy engine: Ethiopic typed into it (the font's bytes), moved by its
# handle, hidden by its button (the keys then go to the application), shown again from the
# tray with its text, and at the next start placed where it was.
run pad.reg --engine legacy --layout 4 --geez --tray keyEditor --keys sela --drag frmZKEditor.cbResize=40,30 \
  --click frmZKEditor.cbHide --keys la --show frmZKEditor --tray keyEditor --keys m --show frmZKEditor --hex
has 'frmZKEditor "Geez Notepad" (hidden) at left 600, top 450, 3195 x 1740 twips'
has 'frmZKEditor "Geez Notepad" at left 600, top 450, 3195 x 1740 twips'
has '  text box txtNote: "ሴላመ" [font "ZK2000 Main" 9.75, back &H00FFFFFF&, no border]'
[ "$(tail -n 1 out.txt)" = "A7" ] || fail "the application's text: $(cat out.txt)"
run pad.reg --engine legacy --click frmZK.cbEditor --show frmZKEditor
has 'frmZKEditor "Geez Notepad" at left 600, top 450, 3195 x 1740 twips'
has '  text box txtNote: "" [font "ZK2000 Main" 9.75, back &H00FFFFFF&, no border]'
# Its handle is reached only while it is shown.
"$Z" --registry pad.reg --engine legacy --drag frmZKEditor.cbResize=1,1 >/dev/null 2>err.txt && fail "hidden notepad dragged"
grep -q "frmZKEditor" err.txt || fail "drag refused without a reason: $(cat err.txt)"
refused pad.reg --drag "frmZKEditor.cbResize" "frmZKEditor.cbResize=1" "cbResize=1,1" "frmZKEditor.cbResize=1,x" \
  "frmZKEditor.cbResize=99999,1"
# The notepad's grip sizes it, its background moves it; the placement holds when the program
# ends from the tray's Exit (no form is unloaded then).
rm -f grip.reg
run grip.reg --engine legacy --tray keyEditor --drag "frmZKEditor@212,115=30,20" --drag "frmZKEditor@100,5=10,5" \
  --show frmZKEditor --answer yes --tray keyExit
has 'frmZKEditor "Geez Notepad" at left 150, top 75, 3645 x 2040 twips'
run grip.reg --engine legacy --tray keyEditor --show frmZKEditor
has 'frmZKEditor "Geez Notepad" at left 150, top 75, 3645 x 2040 twips'
refused grip.reg --drag "frmZKEditor@1=1,1" "frmZKEditor@x,1=1,1" "@1,1=1,1" "frmZKEditor.cbHide@1,1=1,1"
"$Z" --registry grip.reg --engine legacy --tray keyEditor --drag "frmZKEditor@400,5=1,1" >/dev/null 2>err.txt &&
  fail "a drag outside the notepad"
grep -q "outside frmZKEditor" err.txt || fail "no reason for a point outside: $(cat err.txt)"

# Pictures of the forms as PNG files: the signature and the size in pixels.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
run grip.reg --today 2026-09-10 --click mnuCalan --snapshot frmCalan=cal.png --tray keyToolbar
[ "$(od -An -c -N4 cal.png | tr -d ' ')" = "211PNG" ] || fail "cal.png is no PNG"
[ "$(png_size cal.png)" = "311x356" ] || fail "cal.png: $(png_size cal.png)"
run pad2.reg --engine legacy --tray keyEditor --keys sela --snapshot frmZKEditor=pad.png
[ "$(png_size pad.png)" = "213x116" ] || fail "pad.png: $(png_size pad.png)"
rm -f snap.reg
"$Z" --registry snap.reg --click mnuCalan --state --snapshot frmCalan=none.png >/dev/null 2>err.txt &&
  fail "a snapshot of a form not loaded"
grep -q "frmCalan is not loaded" err.txt || fail "no reason for the snapshot: $(cat err.txt)"
[ ! -e none.png ] || fail "a picture of a form not loaded"
refused pad2.reg --snapshot "frmCalan" "frmCalan=" "=x.png" "frmCalan.picCal=x.png"
echo "accessories: all cases passed"
