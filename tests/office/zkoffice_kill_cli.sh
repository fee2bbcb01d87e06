#!/bin/sh
# A host killed at any moment of its run leaves the command bars of its settings file as they
# were or as it saves them, never fewer: the bars are written in one transaction.  Each round
# takes the find add-in's button off the stored bars; the host, starting, connects the add-in,
# which puts the button back, and saves the bars at its close; it is killed after a delay that
# grows from round to round.
# Usage: zkoffice_kill_cli.sh ZKOFFICE ZK2004W.so SCRATCH_DIR, with ZK2004F=ZK2004F.so in the
# environment
Z=$1 W=$2 F=${ZK2004F:?the find add-in library}
needs="sys"
. "$(dirname "$0")/prologue.sh"
"$Z" word --registry reg.reg --install "$W" --install "$F" >/dev/null 2>&1 || fail "install"
captions() { grep -c '^"Caption"=' reg.reg || true; }
full=$(captions)
[ "$full" -ge 13 ] || fail "the bars after installing: $(cat reg.reg)"
# The stored bars without the Edit bar's button (its key and values), as another program
# might leave them.
without() {
  awk 'BEGIN { RS = ""; ORS = "\n\n" } !/"Caption"="Find and Replace \(Geez\)"/' reg.reg >reg.tmp && mv reg.tmp reg.reg
}
i=0
while [ $i -lt 40 ]; do
  without
  [ "$(captions)" -eq $((full - 1)) ] || fail "round $i: the button was not taken off"
  "$Z" word --registry reg.reg >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v i=$i 'BEGIN { printf "%.3f", i * 0.004 }')"
  kill -9 $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  n=$(captions)
  [ "$n" -eq "$full" ] || [ "$n" -eq $((full - 1)) ] || fail "round $i: $n buttons left of $full: $(cat reg.reg)"
  "$Z" word --registry reg.reg --buttons >buttons.txt 2>&1 || fail "round $i: the settings file: $(cat buttons.txt)"
  i=$((i + 1))
done
# Not killed, the host saves the new bars.
without
"$Z" word --registry reg.reg >/dev/null 2>&1 || fail "a whole run"
[ "$(captions)" -eq "$full" ] || fail "the button was not saved back"
echo "killed hosts: all passed"
