#!/bin/sh
# Convert Text of ZK2004W from zkoffice's command line, end to end: python-docx writes a document
# in the legacy font Zanvik 2000, the host installs the library, the Tools bar's button opens the
# font dialog, the command line drives it, the host saves, and python-docx reads the converted
# text with its formatting; then back to the legacy font as a whole, Cancel, and a step that
# fails.  Exit 77: skipped (no python3-docx).
# Usage: zk2004w_convert_cli.sh ZKOFFICE ZK2004W.so SCRATCH_DIR
Z=$1 LIB=$2
needs="docx"
. "$(dirname "$0")/../../office/prologue.sh"

# ሰላም ለሁሉም in Zanvik 2000's bytes (read as Windows-1252), the first word bold and larger; a
# Latin word in another font; a table of two cells.
/usr/bin/python3 - <<'PY'
from docx import Document
from docx.shared import Pt
d = Document()
p = d.add_paragraph()
r = p.add_run('s\xa7M'); r.font.name = 'ZK2000 Main'; r.bold = True; r.font.size = Pt(16)
r = p.add_run(' lh\xf9l\xf9M '); r.font.name = 'ZK2000 Main'; r.italic = True
r = p.add_run('hello'); r.font.name = 'Arial'
t = d.add_table(rows=2, cols=1)
for i, w in enumerate(['b\xa4T', 'hgR']):
    r = t.cell(i, 0).paragraphs[0].add_run(w); r.font.name = 'ZK2000 Main'
d.save('in.docx')
PY

# Keeping the formatting: the dialog preselects Zanvik 2000 from the font, Unicode as the target.
"$Z" word in.docx --registry reg.reg --install "$LIB" --select all --button "Tools:Convert Text (Zanvik)" \
  --show frmFonts --click frmFonts.cmdOK --status --print --save uni.docx >out.txt 2>err.txt || fail "convert: $(cat err.txt)"
grep -q 'combo box cboFrom: "Zanvik 2000/2002"' out.txt || fail "source preselection: $(cat out.txt)"
grep -q 'combo box cboTO: "Unicode"' out.txt || fail "target preselection: $(cat out.txt)"
grep -q 'check box chkFormat: "Keep Document Formatting" \[x\]' out.txt || fail "format box: $(cat out.txt)"
grep -q "message box: Conversion was complete. \[OK\]" err.txt || fail "no message: $(cat err.txt)"
grep -q "status: Converting...Please wait" out.txt || fail "status: $(cat out.txt)"
grep -q "status: Conversion Complete..." out.txt || fail "status: $(cat out.txt)"
/usr/bin/python3 - <<'PY' || fail "uni.docx: $(cat out.txt)"
from docx import Document
d = Document('uni.docx')
p = d.paragraphs[0]
assert p.text == 'ሰላም ለሁሉም hello', p.text
runs = [(r.text, r.font.name, r.bold, r.italic, r.font.size.pt if r.font.size else None) for r in p.runs if r.text]
assert runs[0] == ('ሰላም', 'Zanvik Unicode', True, None, 16.0), runs
assert (' ለሁሉም ', 'Zanvik Unicode', None, True, None) in runs, runs
assert runs[-1] == ('hello', 'Arial', None, None, None), runs
assert [c.text for c in d.tables[0].column_cells(0)] == ['ቤት', 'ሀገር']
assert d.tables[0].cell(0, 0).paragraphs[0].runs[0].font.name == 'Zanvik Unicode'
PY
grep -q '"Default"="7"' reg.reg && grep -q '"DefaultS"="8"' reg.reg || fail "remembered choices: $(grep -A3 ZKConv reg.reg)"

# Cancel changes nothing; the choices shown are remembered.
"$Z" word uni.docx --registry reg.reg --select para:1 --button "Convert Text (Zanvik)" --set frmFonts.cboTO=Geez \
  --click frmFonts.cmdCancel --print >cancel.txt 2>err2.txt || fail "cancel: $(cat err2.txt)"
grep -q "Conversion was complete" err2.txt && fail "Cancel converted"
grep -q 'P1: "ሰላም" \[Zanvik Unicode 16 bold\]' cancel.txt || fail "cancel changed the text: $(cat cancel.txt)"
grep -q '"Default"="10"' reg.reg || fail "Cancel did not remember Geez"

# The whole selection back to Zanvik 2000: the text replaced and given the font; the source
# preselected from the font "Zanvik Unicode".
"$Z" word uni.docx --registry reg.reg --select "text:ሰላም ለሁሉም hello" --button "Convert Text (Zanvik)" --show frmFonts \
  --set frmFonts.chkFormat=0 --set "frmFonts.cboTO=Zanvik 2000/2002" --click frmFonts.cmdOK --save back.docx \
  >back.txt 2>err3.txt || fail "back: $(cat err3.txt)"
grep -q 'combo box cboFrom: "Unicode"' back.txt || fail "source preselection: $(cat back.txt)"
grep -q "message box: Conversion was complete." err3.txt || fail "no message: $(cat err3.txt)"
/usr/bin/python3 - <<'PY' || fail "back.docx"
from docx import Document
p = Document('back.docx').paragraphs[0]
assert p.text == 's\xa7M lh\xf9l\xf9M hello', repr(p.text)
assert {r.font.name for r in p.runs if r.text} == {'ZK2000 Main'}, [(r.text, r.font.name) for r in p.runs]
PY

# Replacing a selection that spans two cells fails: the message says so and nothing changes.
"$Z" word in.docx --registry reg.reg --select column:1,1 --button "Convert Text (Zanvik)" \
  --set "frmFonts.cboFrom=Zanvik 2000/2002" --set frmFonts.cboTO=Unicode --set frmFonts.chkFormat=0 \
  --click frmFonts.cmdOK --status --save failed.docx >fail.txt 2>err4.txt || fail "failed step: $(cat err4.txt)"
grep -q "message box: Replacing the selection failed: " err4.txt || fail "no failure message: $(cat err4.txt)"
grep -q "Conversion was complete" err4.txt && fail "a failure reported as complete"
grep -q "status: Conversion failed" fail.txt || fail "status: $(cat fail.txt)"
/usr/bin/python3 - <<'PY' || fail "failed.docx changed"
from docx import Document
d = Document('failed.docx')
assert [c.text for c in d.tables[0].column_cells(0)] == ['b\xa4T', 'hgR']
assert d.paragraphs[0].text == 's\xa7M lh\xf9l\xf9M hello'
PY
echo "zk2004w convert: all passed"
