#!/bin/sh
# Runs the README's examples of zk2009 in the order shown, on a fresh settings folder, as a new
# user would.  Each must exit 0 with nothing on standard error (a hidden button clicked, a part
# not built yet); where its comment starts with Ethiopic text, that text must be what it prints.  Usage: readme_examples.sh README ZK2009 SCRATCH_DIR
set -u
# readme_examples.sh README --zkoffice ZKOFFICE ZK2004F SCRATCH_DIR runs instead the examples of
# the find add-in's section (zkoffice with the library), the build steps left out; each must
# exit 0 with nothing on standard error but its message boxes.  Exit 77: no python3-docx.
if [ "${2:-}" = "--zkoffice" ]; then
  readme=$1 zkoffice=$3 lib=$4 dir=$5
  /usr/bin/python3 -c 'import docx' 2>/dev/null || exit 77
  rm -rf "$dir" && mkdir -p "$dir" || exit 1
  XDG_CONFIG_HOME=$dir/config
  export XDG_CONFIG_HOME
  awk '/^## Find and replace in Ethiopic/ { on = 1; next } /^## / { on = 0 }
       on && /^    / { sub(/^    /, ""); line = line $0; if (line ~ /\\$/) { sub(/\\$/, "", line); next } print line; line = "" }' \
    "$readme" > "$dir/examples"
  count=0 failed=0
  while IFS= read -r cmd; do
    case $cmd in tools/ensure-deps*|cmake\ *) continue ;; esac
    run=$(printf '%s' "$cmd" | sed -e "s|build/apps/zkoffice|\"$zkoffice\"|g" -e "s|build/apps/ZK2004F.so|\"$lib\"|g" -e "s|/tmp/|$dir/|g")
    count=$((count + 1))
    if ! sh -c "$run" >"$dir/stdout" 2>"$dir/stderr" || grep -v '^zkoffice: message box: ' "$dir/stderr" | grep -q .; then
      echo "FAILED: $cmd"; cat "$dir/stderr"; failed=$((failed + 1)); continue
    fi
    echo "ok: $cmd"
  done < "$dir/examples"
  echo "$count examples, $failed failed"
  [ $count -gt 0 ] && [ $failed -eq 0 ]
  exit
fi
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
