#!/bin/sh
# ZK2004F from zkoffice's command line, end to end: python-docx writes a document, zkoffice
# installs the library, its Edit-bar button opens the find-and-replace dialog, which is driven
# as a user drives it, zkoffice saves and python-docx reads the result.  Exit 77: skipped (no
# python3-docx).
Z=$1 LIB=$2
needs="docx"
. "$(dirname "$0")/../../office/prologue.sh"

/usr/bin/python3 - <<'PY'
from docx import Document
d = Document()
p = d.add_paragraph()
p.add_run('ሰላም ')
r = p.add_run('ሠላም'); r.bold = True
p.add_run(' ለሁሉም')
t = d.add_table(rows=1, cols=2)
t.cell(0, 0).text = 'ሰላም'
t.cell(0, 1).paragraphs[0].add_run('ሠላም').italic = True
d.add_paragraph('ሰው ሠው')
d.save('in.docx')
PY
read_doc() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from docx import Document
d = Document(sys.argv[1])
for p in d.paragraphs:
    print('P', '|'.join(r.text + ('/b' if r.bold else '') + ('/i' if r.italic else '') for r in p.runs))
for t in d.tables:
    for row in t.rows:
        print('R', '|'.join('+'.join(r.text + ('/i' if r.italic else '') for r in c.paragraphs[0].runs) for c in row.cells))
PY
}
F="Find and Replace (Geez)"

# Installing registers the library and connects it: its button is on the Edit bar.
"$Z" word in.docx --registry reg.reg --install "$LIB" --addins --buttons >out.txt 2>err.txt || fail "install: $(cat err.txt)"
grep -q '^pQuorvel.AddInDesigner1: GeezQuorvel, LoadBehavior 3, connected$' out.txt || fail "addins: $(cat out.txt)"
grep -q '^Edit: "Find and Replace (Geez)" tag Quorvel action !<pQuorvel.AddInDesigner1>$' out.txt || fail "button: $(cat out.txt)"

# Replace All in paragraphs and the table, formatting kept; the message comes after the work.
"$Z" word in.docx --registry reg.reg --button "$F" --set ufFind.tbQuorvel=1 --set "ufFind.txtFind=ሰላም" \
  --set "ufFind.txtReplace=ደህና" --click ufFind.cmdReplaceAll --show ufFind --click ufFind.cmdClose --save all.docx \
  >out.txt 2>err.txt || fail "replace all: $(cat err.txt)"
grep -q "message box: Word has finshed searching. \[OK\] -> OK" err.txt || fail "no message: $(cat err.txt)"
grep -q "^form ufFind" out.txt || fail "show: $(cat out.txt)"
# The tabs and captions in the legacy font show as the Ethiopic a user sees, the font named.
grep -qF '  tab strip tbQuorvel: "ፈልግ" | ["ተካ"] [font "ZK2000 Main" 9.75, tab index 9]' out.txt || fail "tabs: $(cat out.txt)"
[ "$(read_doc all.docx)" = "P ደህና |ደህና/b| ለሁሉም
P ሰው ሠው
R ደህና|ደህና/i" ] || fail "all.docx: $(read_doc all.docx)"

# Replace All never cascades: each occurrence is replaced once although the replacement holds
# a spelling of the phrase.  (The Replace tab chosen by its caption as a user reads it.)
"$Z" word in.docx --registry reg.reg --button "$F" --set "ufFind.tbQuorvel=ተካ" --set "ufFind.txtFind=ሰው" \
  --set "ufFind.txtReplace=ሠው ልጅ" --click ufFind.cmdReplaceAll --save once.docx 2>err.txt || fail "once: $(cat err.txt)"
read_doc once.docx | grep -qx "P ሠው ልጅ ሠው ልጅ" || fail "once.docx: $(read_doc once.docx)"

# Find Next walks ሰላም (paragraph, table), then ሠላም (paragraph, table); the fifth press comes
# back to the start without a word, the sixth says the search is done and closes the dialog.
# Backward from the end the walk goes the other way.
"$Z" word in.docx --registry reg.reg --button "$F" --set "ufFind.txtFind=ሰላም" \
  --click ufFind.cmdFind --selection --click ufFind.cmdFind --selection --click ufFind.cmdFind --selection \
  --click ufFind.cmdFind --selection --click ufFind.cmdFind --selection --click ufFind.cmdFind >out.txt 2>err.txt \
  || fail "walk: $(cat err.txt)"
[ "$(cat out.txt)" = 'selection: 0-3 "ሰላም"
selection: 13-16 "ሰላም"
selection: 4-7 "ሠላም"
selection: 18-21 "ሠላም"
selection: 0-0 ""' ] || fail "walk: $(cat out.txt)"
[ "$(grep -c 'message box' err.txt)" = 1 ] || fail "walk messages: $(cat err.txt)"
grep -q "message box: Word has finshed searching the document. \[OK\]" err.txt || fail "walk end: $(cat err.txt)"
"$Z" word in.docx --registry reg.reg --select chars:30-30 --button "$F" --set "ufFind.txtFind=ሰላም" \
  --set ufFind.cboDirection=1 --click ufFind.cmdFind --selection --click ufFind.cmdFind --selection \
  --click ufFind.cmdFind --selection --click ufFind.cmdFind --selection --click ufFind.cmdFind --selection \
  >out.txt 2>err.txt || fail "backward: $(cat err.txt)"
[ "$(cat out.txt)" = 'selection: 13-16 "ሰላም"
selection: 0-3 "ሰላም"
selection: 18-21 "ሠላም"
selection: 4-7 "ሠላም"
selection: 30-30 ""' ] || fail "backward: $(cat out.txt)"
"$Z" word in.docx --registry reg.reg --click ufFind.cmdFind 2>err.txt && fail "a closed dialog was clicked"
"$Z" word in.docx --registry reg.reg --select text:ለሁሉም --button "$F" --set ufFind.tbQuorvel=1 \
  --set "ufFind.txtFind=ሰላም" --set "ufFind.txtReplace=ሰላምታ" --click ufFind.cmdReplace --save one.docx \
  2>err.txt || fail "replace one: $(cat err.txt)"
[ "$(read_doc one.docx)" = "$(read_doc in.docx)" ] || fail "the first Replace changed the selection: $(read_doc one.docx)"
"$Z" word in.docx --registry reg.reg --select text:ለሁሉም --button "$F" --set ufFind.tbQuorvel=1 \
  --set "ufFind.txtFind=ሰላም" --set "ufFind.txtReplace=ሰላምታ" --click ufFind.cmdReplace --click ufFind.cmdReplace \
  --click ufFind.cmdReplace --save two.docx 2>err.txt || fail "replace two: $(cat err.txt)"
[ "$(read_doc two.docx)" = "P ሰላም |ሠላም/b| ለሁሉም
P ሰው ሠው
R ሰላምታ|ሰላምታ/i" ] || fail "two.docx: $(read_doc two.docx)"

# Under the Tigrigna rules ሀ and ኀ stand for each other, ሐ does not (Replace All inside the
# selected text).
"$Z" word --registry reg.reg --type "ሐገር ሀገር ኀገር" --button "$F" --set ufFind.chKTig=1 \
  --set ufFind.tbQuorvel=1 --set "ufFind.txtFind=ሀገር" --set "ufFind.txtReplace=ሀገር" --click ufFind.cmdReplaceAll \
  --print 2>err.txt >out.txt || fail "tigrigna: $(cat err.txt)"
grep -q '^P1: "ሐገር ሀገር ሀገር"' out.txt || fail "tigrigna: $(cat out.txt)"

# A phrase with too many spellings is refused at once; two dialogs in a row each start afresh.
"$Z" word in.docx --registry reg.reg --button "$F" --set "ufFind.txtFind=ሀሀሀሀሀሀሀሀሀሀ" --click ufFind.cmdFind \
  --click ufFind.cmdClose --button "$F" --set "ufFind.txtFind=ሠላም" --click ufFind.cmdFind --show ufFind \
  --click ufFind.cmdClose >out.txt 2>err.txt || fail "limit: $(cat err.txt)"
grep -q "message box: The phrase has too many spellings to search (60466176; at most 10000 are searched). Please enter a shorter phrase. \[OK\]" err.txt \
  || fail "limit: $(cat err.txt)"
[ "$(grep -c 'message box' err.txt)" = 1 ] || fail "second dialog: $(cat err.txt)"

# Removing the add-in deletes its button.
"$Z" word --registry reg.reg --remove pQuorvel.AddInDesigner1 --buttons >out.txt 2>&1 || fail "remove"
grep -q '^Edit:' out.txt && fail "the Edit button stayed: $(cat out.txt)"
echo "zkoffice with ZK2004F: all cases passed"
