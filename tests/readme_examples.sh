#!/bin/sh
# Runs the README's examples of zk2009 in the order shown, on a fresh settings folder, as a new
# user would.  Each must exit 0 with nothing on standard error (a hidden button clicked, a part
# not built yet); where its comment starts with Ethiopic text, that text must be what it prints.  Usage: readme_examples.sh README ZK2009 SCRATCH_DIR
set -u
readme=$1 zk=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
XDG_CONFIG_HOME=$dir/config
export XDG_CONFIG_HOME
count=0 failed=0
grep '^    \./run .*#' "$readme" > "$dir/examples" || { echo "no examples found in $readme"; exit 1; }
while IFS= read -r line; do
  args=${line#    ./run }
  args=${args%%#*}
  case $args in *[!\ ]*) ;; *) continue ;; esac  # ./run alone: the demonstration
  comment=${line#*# }
  expected=${comment%% *}
  count=$((count + 1))
  eval "set -- $args"
  out=$("$zk" "$@" 2>"$dir/stderr")
  rc=$?
  if [ $rc -ne 0 ] || [ -s "$dir/stderr" ]; then
    echo "FAILED (exit $rc): ./run $args"; cat "$dir/stderr"; failed=$((failed + 1)); continue
  fi
  # Ethiopic text starts with a byte of 0xE1 in UTF-8.
  case $expected in
    "$(printf '\341')"*)
      first=$(printf '%s\n' "$out" | head -n 1)
      if [ "$first" != "$expected" ]; then
        echo "FAILED: ./run $args printed \"$first\", the README says \"$expected\""; failed=$((failed + 1))
        continue
      fi ;;
  esac
  echo "ok: ./run $args"
done < "$dir/examples"
echo "$count examples, $failed failed"
[ $failed -eq 0 ]
