#!/bin/sh
# Peak memory and time of opening large and hostile documents and workbooks with zkoffice
# (the host opens the file, connects nothing and closes).  Prints one line a file: its size,
# whether it opened, the maximum resident set size, the bytes it comes to a paragraph or a cell
# (for the large files that open) and the elapsed time (/usr/bin/time -v).
#   bench/peak_memory.sh ZKOFFICE [SCRATCH-FOLDER]
set -eu
zkoffice=$1
scratch=${2:-/tmp/zk-peak-memory}
here=$(cd "$(dirname "$0")" && pwd)
[ -x /usr/bin/time ] || { echo "peak_memory: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
mkdir -p "$scratch"
[ -f "$scratch/bomb-zip.docx" ] || python3 "$here/make_large_files.py" "$scratch"
printf '%-24s %10s  %-8s %12s %10s %9s  %s\n' file "packed KB" result "peak RSS MB" "B/item" seconds message
for f in paragraphs-100k.docx paragraphs-1m.docx cells-1m.xlsx bomb-paragraphs.docx bomb-attribute.docx \
         bomb-deep.docx bomb-zip.docx; do
  case $f in *.xlsx) host=excel ;; *) host=word ;; esac
  case $f in paragraphs-100k.docx) items=100000 ;; paragraphs-1m.docx | cells-1m.xlsx) items=1000000 ;; *) items= ;; esac
  rm -f "$scratch/zk.reg"
  set +e
  /usr/bin/time -v "$zkoffice" "$host" "$scratch/$f" --registry "$scratch/zk.reg" \
    >"$scratch/out.txt" 2>"$scratch/time.txt"
  rc=$?
  set -e
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time.txt")
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$scratch/time.txt")
  msg=$(grep -v '^	' "$scratch/time.txt" | grep -v 'Command exited' | head -n 1 | cut -c1-110)
  [ $rc -eq 0 ] && result=opened || result="exit $rc"
  perItem=-
  [ -n "$items" ] && perItem=$(( rss * 1024 / items ))
  printf '%-24s %10s  %-8s %12s %10s %9s  %s\n' "$f" "$(( $(stat -c %s "$scratch/$f") / 1024 ))" "$result" \
    "$(( rss / 1024 ))" "$perItem" "$secs" "$msg"
done
