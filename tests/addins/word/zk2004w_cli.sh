#!/bin/sh
# The Word add-in ZK2004W in zkoffice, end to end: python-docx writes a document, the host
# installs the library, its Sort button sorts paragraphs and a table column through the dialog
# driven from the command line, the host saves, and python-docx reads the result.  Exit 77:
# skipped (no python3-docx).
Z=$1 LIB=$2
needs="docx"
. "$(dirname "$0")/../../office/prologue.sh"

/usr/bin/python3 - <<'PY'
from docx import Document
d = Document()
for t in ['\u1230\u120b\u121d', 'hello', '\u1200\u1308\u122d', '\u1210\u1218\u122d', '\u1206\u12f5', '\u128b\u120b']:
    d.add_paragraph(t)
d.paragraphs[1].runs[0].bold = True
t = d.add_table(rows=0, cols=2)
for a, b in [('\u1235\u121d', 'N'), ('\u1208\u121d\u1295', '1'), ('\u1200', '2'), ('\u1210', '3')]:
    r = t.add_row().cells
    r[0].text = a
    r[1].text = b
d.save('in.docx')
PY

# Paragraphs, ascending in Amharic order: the Latin paragraph last, bold as it was.
"$Z" word in.docx --registry reg.reg --install "$LIB" --addins --select chars:0-23 --button "Sort (Zanvik)" \
  --click frmSort.opPara --click frmSort.cmdOK --status --save out.docx >out1.txt 2>err1.txt || fail "sort: $(cat err1.txt)"
# Registered with LoadBehavior 16: connected at once, then loaded on demand (9).
grep -q "pParlex.WordAddIn: Zanvik 2004 Sorting and Converter Add-in, LoadBehavior 9, connected" out1.txt \
  || fail "registration: $(cat out1.txt)"
grep -q "message box: Sorting was complete. \[OK\] -> OK" err1.txt || fail "no final message: $(cat err1.txt)"
grep -q "status: Sorting...Please wait" out1.txt && grep -q "status: Sorting Complete..." out1.txt \
  || fail "status bar: $(cat out1.txt)"
/usr/bin/python3 - <<'PY' || fail "out.docx"
from docx import Document
p = Document('out.docx').paragraphs
texts = [x.text for x in p][:6]  # Word keeps a paragraph after the table
assert texts == ['\u1210\u1218\u122d', '\u1200\u1308\u122d', '\u1206\u12f5', '\u128b\u120b', '\u1230\u120b\u121d', 'hello'], texts
assert p[5].runs[0].bold, 'hello lost its bold'
PY

# The next start finds the buttons again (the add-in loads on the click): the table by its
# first column, with the header row, descending; then in Tigrigna, ascending.
"$Z" word out.docx --registry reg.reg --addins --select cell:1,2,1 --button "Sort (Zanvik)" --set frmSort.chkHeader=1 \
  --set frmSort.opDes=1 --click frmSort.cmdOK --addins --print >out2.txt 2>err2.txt || fail "table: $(cat err2.txt)"
grep -q "LoadBehavior 9$" out2.txt && grep -q "LoadBehavior 9, connected" out2.txt || fail "loaded on demand: $(cat out2.txt)"
# (ሀ and ሐ share their key in Amharic: they keep their order.)
grep -q '^P7 T1 R1 C1: "ስም"' out2.txt && grep -q '^P9 T1 R2 C1: "ለምን"' out2.txt && grep -q '^P11 T1 R3 C1: "ሀ"' out2.txt \
  && grep -q '^P13 T1 R4 C1: "ሐ"' out2.txt && grep -q '^P12 T1 R3 C2: "2"' out2.txt || fail "table order: $(cat out2.txt)"
"$Z" word out.docx --registry reg.reg --select cell:1,3,2 --button "Sort (Zanvik)" --set "frmSort.cboSortField=Column 1" \
  --click frmSort.chkTig --click frmSort.cmdOK --print >out3.txt 2>err3.txt || fail "tigrigna: $(cat err3.txt)"
# (Tigrigna keeps ሐ apart from ሀ, after ለ.)
grep -q '^P7 T1 R1 C1: "ሀ"' out3.txt && grep -q '^P9 T1 R2 C1: "ለምን"' out3.txt && grep -q '^P11 T1 R3 C1: "ሐ"' out3.txt \
  && grep -q '^P13 T1 R4 C1: "ስም"' out3.txt || fail "tigrigna order: $(cat out3.txt)"

# Cancel, and an action aimed elsewhere (the close box), change nothing and show no message.
"$Z" word out.docx --registry reg.reg --select chars:0-23 --button "Sort (Zanvik)" --click frmSort.opPara \
  --click frmSort.cmdCancel --button "Sort (Zanvik)" --print >out4.txt 2>err4.txt || fail "cancel: $(cat err4.txt)"
grep -q "message box" err4.txt && fail "a cancelled sort showed a message: $(cat err4.txt)"
grep -q '^P1: "ሐመር"' out4.txt && grep -q '^P6: "hello"' out4.txt || fail "cancel changed the document: $(cat out4.txt)"

# A selection over paragraphs and a table cannot be sorted: the message says why, and the
# document is as it was.
"$Z" word out.docx --registry reg.reg --select all --button "Sort (Zanvik)" --click frmSort.cmdOK --status --print \
  >out5.txt 2>err5.txt || fail "failing sort: $(cat err5.txt)"
grep -q "message box: Sorting failed: Paragraphs and table rows cannot be sorted together. The document was left as it was." err5.txt \
  || fail "failure message: $(cat err5.txt)"
grep -q "Sorting was complete" err5.txt && fail "a failed sort said it was complete"
grep -q '^P1: "ሐመር"' out5.txt && grep -q '^P6: "hello"' out5.txt || fail "a failed sort changed the document"

# Removing the add-in (connected: it is removed while loaded) deletes only the Tools bar's Convert
# Text button.
"$Z" word --registry reg.reg --connect pParlex.WordAddIn --remove pParlex.WordAddIn --buttons >out6.txt 2>&1 || fail "remove"
grep -q '^Tools:' out6.txt && fail "the Tools button stayed"
grep -q '^Table: "Sort (Zanvik)" tag Sort action !<pParlex.WordAddIn>$' out6.txt || fail "the Sort button went: $(cat out6.txt)"
[ "$(grep -c '"Convert Text (Zanvik)" tag ConvertText' out6.txt)" -eq 11 ] || fail "context buttons: $(cat out6.txt)"
echo "ZK2004W: all cases passed"
