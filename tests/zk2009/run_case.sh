#!/bin/sh
# Carries out one case of cases.txt (which says how a case is written) in SCRATCH_DIR, made
# afresh; the output of its runs is kept beside it, in SCRATCH_DIR.out.  A case that fails says
# why, shows the output and exits 1.
# Usage: run_case.sh CASES NAME ZK2009 SCRATCH_DIR
set -u
cases=$1 name=$2 zk=$3 dir=$4
out=$dir.out
chmod -R u+w "$dir" 2>/dev/null
rm -rf "$dir" "$out" && mkdir -p "$dir" && cd "$dir" || exit 1
: >"$out"
fail() {
  printf 'zk2009.%s: %s\n' "$name" "$*"
  echo "--- output:"
  cat "$out"
  exit 1
}

# The case's steps: the lines after "case NAME" up to the next case, comments and blank lines
# left out.
steps=$(awk -v name="$name" '
  /^case / { on = $2 == name; found += on; next }
  on && !/^ *(#|$)/ { sub(/^ +/, ""); print }
  END { exit found != 1 }' "$cases") || fail "not one case named so in $cases"

expected_rc=0 regex= runs=0 rc=0
while IFS= read -r step; do
  verb=${step%% *}
  arg=${step#"$verb"}
  arg=${arg# }
  case $verb in
    run)
      [ $rc -eq 0 ] || fail "a run before the last exited $rc"
      eval "set -- $arg"
      "$zk" "$@" </dev/null >>"$out" 2>&1
      rc=$? runs=$((runs + 1)) ;;
    start)
      eval "set -- $arg"
      "$zk" "$@" </dev/null >/dev/null & ;;
    await)
      i=0
      while [ ! -s "$arg" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done ;;
    sh) sh -c "$arg" </dev/null || fail "failed: $arg" ;;
    exit) expected_rc=$arg ;;
    output) regex=$arg ;;
    *) fail "no such step: $step" ;;
  esac
done <<STEPS
$steps
STEPS
wait
[ $runs -gt 0 ] || fail "no run"
[ "$rc" -eq "$expected_rc" ] || fail "exit code $rc, not $expected_rc"
# The whole output as one string: . matches the end of a line too, ^ and $ match its two ends.
if [ -n "$regex" ]; then
  RE=$regex awk 'BEGIN { RS = "\001" } { s = s $0 } END { exit !(s ~ ENVIRON["RE"]) }' "$out" ||
    fail "the output does not match $regex"
fi
cat "$out"
echo "zk2009.$name: passed"
