#!/bin/sh
# Runs the README's examples of the office host in the order shown, as a new user would: each
# line indented four spaces that starts with build/apps/zkoffice or /usr/bin/python3, with the
# lines it continues with a backslash.  The build is there already, so the build lines are left
# out; build/ stands for BUILD_DIR, and $tmp (the README's `tmp=$(mktemp -d)`) is a fresh scratch
# folder.  No example may use a fixed name in /tmp.  Each must exit 0 and
# say nothing on standard error but the message boxes it shows.  Exit 77: skipped (no
# python3-docx or python3-openpyxl).
# Usage: readme_office_examples.sh README BUILD_DIR SCRATCH_DIR
readme=$1 build=$2
needs="docx, openpyxl"
. "$(dirname "$0")/office/prologue.sh"
dir=$D
mkdir "$dir/tmp"
tmp=$dir/tmp
export tmp
awk '
  /^    / && !cont { line = substr($0, 5); if (line !~ /^(build\/apps\/zkoffice|\/usr\/bin\/python3) /) next; cmd = line }
  /^    / && cont { cmd = cmd " " substr($0, 5) }
  /^    / { if (cmd ~ /\\$/) { sub(/ *\\$/, "", cmd); cont = 1; next } print cmd; cont = 0; cmd = "" }
' "$readme" > "$dir/examples"
[ -s "$dir/examples" ] || { echo "no office examples found in $readme"; exit 1; }
if grep -n '/tmp/' "$dir/examples"; then echo "the examples above use fixed names in /tmp"; exit 1; fi
# The lines that are shown but not run (a limit's example, the build lines) too.
if grep -n '^    .*[ =]/tmp/' "$readme"; then echo "the README lines above use fixed names in /tmp"; exit 1; fi
count=0 failed=0
while IFS= read -r example; do
  count=$((count + 1))
  cmd=$(printf '%s\n' "$example" | sed -e "s|^build/|$build/|" -e "s| build/| $build/|g")
  rc=0
  (cd "$dir" && sh -c "$cmd") >"$dir/stdout" 2>"$dir/stderr" || rc=$?
  if [ $rc -ne 0 ] || grep -v '^zkoffice: message box: ' "$dir/stderr" | grep -q .; then
    echo "FAILED (exit $rc): $example"; cat "$dir/stderr"; failed=$((failed + 1)); continue
  fi
  echo "ok: $example"
done < "$dir/examples"
echo "$count examples, $failed failed"
[ $failed -eq 0 ]
