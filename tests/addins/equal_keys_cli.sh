#!/bin/sh
# Texts whose sort keys are equal (homophone spellings: ሠላም and ሰላም, ሐገር and ሀገር) keep the
# order they had, ascending and descending, in Word (paragraphs) and in Excel (rows): one
# order for both.  python-docx and openpyxl write the files and read the results, LibreOffice
# reads them too.  Exit 77: skipped (no python3-docx or python3-openpyxl, or no LibreOffice).
# Usage: equal_keys_cli.sh ZKOFFICE ZK2004W.so SCRATCH_DIR, with ZK2004E=ZK2004E.so in the
# environment
Z=$1 W=$2 E=${ZK2004E:?the Excel add-in library}
needs="docx, openpyxl"
. "$(dirname "$0")/../office/prologue.sh"
command -v soffice >/dev/null 2>&1 || exit 77

/usr/bin/python3 - <<'PY'
from docx import Document
from openpyxl import Workbook
texts = ['ሠላም', 'ሐገር', 'ሰላም', 'ሀገር', 'ለ']
d = Document()
for t in texts:
    d.add_paragraph(t)
d.save('in.docx')
wb = Workbook()
for i, t in enumerate(texts, 1):
    wb.active.cell(i, 1, t)
    wb.active.cell(i, 2, i)
wb.save('in.xlsx')
PY
# The paragraphs of a document, or column A of a workbook, on one line.
paras() { /usr/bin/python3 -c 'import sys, docx; print(" ".join(p.text for p in docx.Document(sys.argv[1]).paragraphs))' "$1"; }
cells() { /usr/bin/python3 -c 'import sys, openpyxl; print(" ".join(str(r[0].value) for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows()))' "$1"; }
"$Z" word --registry reg.reg --install "$W" --install "$E" >/dev/null 2>&1 || fail "install"

up="ሐገር ሀገር ለ ሠላም ሰላም" down="ሠላም ሰላም ለ ሐገር ሀገር"
sort_word() {
  "$Z" word in.docx --registry reg.reg --select all --button "Sort (Zanvik)" --click frmSort.opPara "$@" \
    --click frmSort.cmdOK --save "$out" 2>"$out.err" || fail "$out: $(cat "$out.err")"
  grep -q "message box: Sorting was complete." "$out.err" || fail "$out: $(cat "$out.err")"
}
sort_excel() {
  "$Z" excel in.xlsx --registry reg.reg --select A1:B5 --button "Sort (Zanvik)" "$@" --click frmSort.cmdOK \
    --save "$out" 2>"$out.err" || fail "$out: $(cat "$out.err")"
}
out=up.docx sort_word
out=down.docx sort_word --set frmSort.opDes=1
out=up.xlsx sort_excel
out=down.xlsx sort_excel --click frmSort.opDes
[ "$(paras up.docx)" = "$up" ] || fail "Word ascending: $(paras up.docx)"
[ "$(paras down.docx)" = "$down" ] || fail "Word descending: $(paras down.docx)"
[ "$(cells up.xlsx)" = "$up" ] || fail "Excel ascending: $(cells up.xlsx)"
[ "$(cells down.xlsx)" = "$down" ] || fail "Excel descending: $(cells down.xlsx)"

LO=$(mktemp -d /tmp/lo-XXXXXXXX)
trap 'rm -rf "$LO"' EXIT
soffice -env:UserInstallation="file://$LO" --headless --convert-to txt:Text --outdir lo up.docx down.docx >lo.log 2>&1 ||
  fail "LibreOffice: $(cat lo.log)"
soffice -env:UserInstallation="file://$LO" --headless --convert-to "csv:Text - txt - csv (StarCalc):44,34,76" --outdir lo up.xlsx down.xlsx >>lo.log 2>&1 ||
  fail "LibreOffice: $(cat lo.log)"
# A text file's lines (a byte order mark taken off) or a CSV file's first column, on one line.
lo() { tr -d '\r' <"$1" | sed '1s/^\xEF\xBB\xBF//' | cut -d, -f1 | tr '\n' ' ' | sed 's/ $//'; }
check() { [ "$(lo "lo/$1")" = "$2" ] || fail "LibreOffice read $1 as $(cat "lo/$1")"; }
check up.txt "$up"
check down.txt "$down"
check up.csv "$up"
check down.csv "$down"
echo "equal keys: all passed"
