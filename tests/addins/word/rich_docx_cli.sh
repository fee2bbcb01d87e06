#!/bin/sh
# The add-ins' edits on a document that real users have (rich_docx.py: pictures, notes and
# comments after words, a bookmark and a comment range around words, a tracked deletion inside
# a word, a HYPERLINK field, proofing marks, a tab inside a text element, a table with
# vertically merged cells), end to end through zkoffice: Convert Text both ways with and
# without "Keep Document Formatting", Sort of paragraphs and of a table, Replace All of
# ZK2004F.  After each, the package has every element it had (fields balanced), python-docx and
# LibreOffice read it, and the text is what the command makes.  Exit 77: skipped (no
# python3-docx, or no LibreOffice).
# Usage: rich_docx_cli.sh ZKOFFICE ZK2004W.so SCRATCH_DIR, with ZK2004F=ZK2004F.so in the environment
Z=$1 W=$2 F=${ZK2004F:?the find add-in library}
HERE=$(cd "$(dirname "$0")" && pwd)
needs="docx, lxml"
. "$HERE/../../office/prologue.sh"
command -v soffice >/dev/null 2>&1 || exit 77
counts() { /usr/bin/python3 "$HERE/docx_census.py" counts "$1"; }
text() { /usr/bin/python3 "$HERE/docx_census.py" text "$1"; }
marks() { /usr/bin/python3 "$HERE/docx_census.py" marks "$1"; }
# The paragraphs with their elements where a conversion leaves them: at the words they were at;
# a tracked deletion inside a converted word at the word's start.
moved() { marks "$1" | sed 's/ለሁ{del}ሉም/{del}ለሁሉም/; s/lhù{del}lùM/{del}lhùlùM/'; }

/usr/bin/python3 "$HERE/rich_docx.py" legacy leg.docx
/usr/bin/python3 "$HERE/rich_docx.py" unicode uni.docx
ALL=$(counts leg.docx)
echo "$ALL" | grep -q 'fields=balanced' || fail "the fixture's fields: $ALL"
[ "$(counts uni.docx)" = "$ALL" ] || fail "the two fixtures differ: $(counts uni.docx)"
"$Z" word leg.docx --registry reg.reg --install "$W" --install "$F" >/dev/null 2>&1 || fail "install"

# One case: NAME INPUT EXPECTED-MESSAGE zkoffice-actions...; the output is NAME.docx, the
# messages NAME.err.  Each case's text is checked below.
run() {
  name=$1 in=$2 msg=$3
  shift 3
  "$Z" word "$in" --registry reg.reg "$@" --save "$name.docx" >"$name.out" 2>"$name.err" || fail "$name: $(cat "$name.err")"
  grep -q "message box: $msg" "$name.err" || fail "$name: not \"$msg\": $(cat "$name.err")"
  [ "$(counts "$name.docx")" = "$ALL" ] || fail "$name lost elements: $(counts "$name.docx") (was $ALL)"
}
# The end of the selection (WHAT) in a file.
end() { "$Z" word "$1" --registry reg.reg --select "$2" --selection | sed -n 's/^selection: [0-9]*-\([0-9]*\) .*/\1/p'; }
# The text of P1 to P7, the paragraphs before the tables (without the seventh's mark).
paras() { echo "chars:0-$(($(end "$1" para:7) - 1))"; }

# Convert Text, word by word keeping the formatting, the whole document both ways; then the
# paragraphs before the tables as a whole, both ways.
convert() {
  name=$1 in=$2 from=$3 to=$4 keep=$5
  shift 5
  run "$name" "$in" "Conversion was complete." "$@" --button "Tools:Convert Text (Zanvik)" --set "frmFonts.cboFrom=$from" \
    --set "frmFonts.cboTO=$to" --set "frmFonts.chkFormat=$keep" --click frmFonts.cmdOK
}
convert keep leg.docx "Zanvik 2000/2002" Unicode 1 --select all
convert keepback keep.docx Unicode "Zanvik 2000/2002" 1 --select all
convert whole leg.docx "Zanvik 2000/2002" Unicode 0 --select "$(paras leg.docx)"
convert wholeback whole.docx Unicode "Zanvik 2000/2002" 0 --select "$(paras whole.docx)"
[ "$(text keep.docx)" = "$(text uni.docx)" ] || fail "keep.docx: $(text keep.docx)"
[ "$(text keepback.docx)" = "$(text leg.docx)" ] || fail "keepback.docx: $(text keepback.docx)"
[ "$(text whole.docx | sed -n 1,7p)" = "$(text uni.docx | sed -n 1,7p)" ] || fail "whole.docx: $(text whole.docx)"
[ "$(text whole.docx | tail -n +8)" = "$(text leg.docx | tail -n +8)" ] || fail "whole.docx beyond: $(text whole.docx)"
[ "$(text wholeback.docx)" = "$(text leg.docx)" ] || fail "wholeback.docx: $(text wholeback.docx)"
[ "$(marks keep.docx)" = "$(moved uni.docx)" ] || fail "keep.docx's elements: $(marks keep.docx)"
[ "$(marks keepback.docx)" = "$(moved leg.docx)" ] || fail "keepback.docx's elements: $(marks keepback.docx)"
[ "$(marks whole.docx | sed -n 1,7p)" = "$(moved uni.docx | sed -n 1,7p)" ] || fail "whole.docx's elements: $(marks whole.docx)"
[ "$(marks whole.docx | tail -n +8)" = "$(marks leg.docx | tail -n +8)" ] || fail "whole.docx's elements beyond: $(marks whole.docx)"
[ "$(marks wholeback.docx)" = "$(moved leg.docx)" ] || fail "wholeback.docx's elements: $(marks wholeback.docx)"

# Sort of the seven paragraphs by their first three words, and of the first table's rows (a
# selection that starts on the first row's end mark is in the table); the second table, with
# vertically merged cells, is refused and stays as it was.
run paras uni.docx "Sorting was complete." --select "$(paras uni.docx)" --button "Sort (Zanvik)" --click frmSort.opPara \
  --click frmSort.cmdOK
[ "$(text paras.docx | sed -n 1,7p)" = "P: ሀገር ቤት ሰላም
P: ለሁሉም ገር
P: ሰላም\\tቤት
P: ሰላም ለሁሉም
P: ሰላም ቤት
P: ቤት ሀገር
P: ቤት ሰላም" ] || fail "paras.docx: $(text paras.docx)"
[ "$(marks paras.docx | sed -n 1,7p | sort)" = "$(marks uni.docx | sed -n 1,7p | sort)" ] ||
  fail "paras.docx's elements: $(marks paras.docx)"
ROW=$(end uni.docx cell:1,1,2)
run rows uni.docx "Sorting was complete." --select "chars:$ROW-$((ROW + 4))" --button "Sort (Zanvik)" --click frmSort.cmdOK
[ "$(text rows.docx | grep '^T1')" = "T1,1: ሀገር | ሰላም
T1,2: ሰላም | ቤት
T1,3: ቤት | ለሁሉም" ] || fail "rows.docx: $(text rows.docx | grep '^T1')"
# (The first table's rows, a line each, are the paragraphs 8 to 13 two by two.)
[ "$(marks rows.docx | sed -n 8,13p | paste - - | sort)" = "$(marks uni.docx | sed -n 8,13p | paste - - | sort)" ] ||
  fail "rows.docx's elements: $(marks rows.docx)"
run merged uni.docx "Sorting failed: Cannot access individual rows in this collection because the table has vertically merged cells. The document was left as it was." \
  --select cell:2,1,2 --button "Sort (Zanvik)" --click frmSort.cmdOK
grep -q "Sorting was complete" merged.err && fail "a refused sort said it was complete"
/usr/bin/python3 -c 'import sys, zipfile
a, b = (zipfile.ZipFile(f).read("word/document.xml") for f in sys.argv[1:])
sys.exit(a != b)' uni.docx merged.docx || fail "the refused sort changed the document"

# Replace All of the find-and-replace dialog, whole words, in paragraphs and tables; its one
# message comes at its end.
run replace uni.docx "Word has finshed searching." --select chars:0-0 --button "Find and Replace (Geez)" \
  --set ufFind.tbQuorvel=1 --set "ufFind.txtFind=ሰላም" --set "ufFind.txtReplace=ደህና" --click ufFind.cmdReplaceAll \
  --click ufFind.cmdClose
grep -q "finshed making replacements" replace.err && fail "replace: $(cat replace.err)"
[ "$(text replace.docx)" = "$(text uni.docx | sed 's/ሰላም/ደህና/g')" ] || fail "replace.docx: $(text replace.docx)"
[ "$(marks replace.docx)" = "$(marks uni.docx | sed 's/ሰላም/ደህና/g')" ] || fail "replace.docx's elements: $(marks replace.docx)"

# LibreOffice reads every file the host wrote (with a profile of its own).
LO=$(mktemp -d /tmp/lo-XXXXXXXX)
trap 'rm -rf "$LO"' EXIT
soffice -env:UserInstallation="file://$LO" --headless --convert-to txt:Text --outdir lo \
  keep.docx keepback.docx whole.docx wholeback.docx paras.docx rows.docx merged.docx replace.docx >lo.log 2>&1 ||
  fail "LibreOffice: $(cat lo.log)"
for f in keep whole paras rows merged replace; do grep -q 'ቤት' "lo/$f.txt" || fail "LibreOffice did not read $f.docx: $(cat lo.log)"; done
for f in keepback wholeback; do grep -q 'b¤T' "lo/$f.txt" || fail "LibreOffice did not read $f.docx: $(cat lo.log)"; done
echo "rich documents: all passed"
