#!/bin/sh
# Peak memory and time of zkoffice opening and saving a large Word document: paragraphs of ten
# Ethiopic words, the document written by python-docx.
#
#   bench/word_peak_memory.sh [BUILD-FOLDER] [WORDS ...]      (default: build 100000 1000000)
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 100000 1000000
zkoffice=$(realpath "$build/apps/zkoffice")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for words in "$@"; do
  /usr/bin/python3 - "$work/in-$words.docx" "$words" <<'PY'
import sys, docx
state, words = 2009, int(sys.argv[2])
def rnd():
    global state
    state = (state * 1103515245 + 12345) & 0x7FFFFFFF
    return state
d = docx.Document()
for p in range(0, words, 10):
    d.add_paragraph(" ".join("".join(chr(0x1200 + (rnd() >> 8) % 0x158) for _ in range(2 + rnd() % 4))
                             for _ in range(min(10, words - p))))
d.save(sys.argv[1])
PY
  /usr/bin/time -f "$words words: %e s, %M KiB peak" "$zkoffice" word "$work/in-$words.docx" \
    --registry "$work/zk.reg" --save "$work/out-$words.docx" >/dev/null
done
