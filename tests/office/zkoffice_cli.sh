#!/bin/sh
# zkoffice from the command line, end to end: another tool writes a document and a workbook,
# the host installs the test add-in from its library, a click on its button works on the file,
# the host saves, and the other tool reads the result.  Exit 77: skipped (no python3-docx or
# python3-openpyxl).
set -eu
Z=$1 LIB=$2 D=$3
rm -rf "$D"
mkdir -p "$D"
cd "$D"
export XDG_CONFIG_HOME="$D/config"
/usr/bin/python3 -c 'import docx, openpyxl' 2>/dev/null || exit 77
fail() { echo "FAIL: $*"; exit 1; }

/usr/bin/python3 - <<'PY'
from docx import Document
from openpyxl import Workbook
d = Document(); d.add_paragraph('hello world'); d.add_paragraph('second line'); d.save('in.docx')
wb = Workbook(); ws = wb.active
for r in [('Name', 'N'), ('b', 2), ('a', 1), ('c', 3)]: ws.append(list(r))
wb.save('in.xlsx')
PY

# Word: install, select, click, save; the other tool reads the change and the font.
"$Z" word in.docx --registry reg.reg --install "$LIB" --select text:world --button "Test (Zanvik)" --save out.docx \
  2>err.txt >out.txt || fail "word run: $(cat err.txt)"
grep -q "message box: Test add-in: done. \[OK\] -> OK" err.txt || fail "no message box: $(cat err.txt)"
/usr/bin/python3 - <<'PY' || fail "out.docx"
from docx import Document
p = Document('out.docx').paragraphs
assert [x.text for x in p] == ['hello WORLD', 'second line'], [x.text for x in p]
assert p[0].runs[-1].font.name == 'Zanvik Unicode', p[0].runs[-1].font.name
PY
grep -q 'ZkTest.WordAddIn' reg.reg || fail "the registration is not in the settings file"

# The next start finds the buttons again; the demand-loaded add-in loads on its button's click.
"$Z" word out.docx --registry reg.reg --addins --select para:2 --button "Standard:ZkTest" --status --print >out2.txt 2>err2.txt \
  || fail "second run: $(cat err2.txt)"
grep -q "ZkTest.SecondAddIn: Zanvik test add-in, LoadBehavior 9$" out2.txt || fail "LoadBehavior: $(cat out2.txt)"
grep -q "status: ZkTest connected 0 ZkTest.SecondAddIn" out2.txt || fail "load on click: $(cat out2.txt)"
grep -q 'P2: "SECOND LINE" \[Zanvik Unicode' out2.txt || fail "print: $(cat out2.txt)"

# Excel: the button sorts the selection; typed text is coerced.
"$Z" excel in.xlsx --registry reg.reg --select A2:B4 --button "Data:Test (Zanvik)" --select D1 --type 007 --save out.xlsx \
  2>err3.txt >/dev/null || fail "excel run: $(cat err3.txt)"
/usr/bin/python3 - <<'PY' || fail "out.xlsx"
from openpyxl import load_workbook
rows = [[c.value for c in r] for r in load_workbook('out.xlsx').active.iter_rows()]
assert rows == [['Name', 'N', None, 7], ['a', 1, None, None], ['b', 2, None, None], ['c', 3, None, None]], rows
PY

# An add-in's modal dialog, shown by its button, takes the actions aimed at it: its text box,
# its check box and OK; the actions after it reach the host again.
"$Z" word out.docx --registry reg.reg --select text:second --button "Dialog (Zanvik)" --show frmZkTest \
  --set frmZkTest.txtText="next line" --click frmZkTest.chkUpper --click frmZkTest.cmdOK --status --print \
  --save dlg.docx >out5.txt 2>err5.txt || fail "modal dialog: $(cat err5.txt)"
grep -q '^form frmZkTest "Zanvik test" (shown modal)$' out5.txt || fail "dialog rendering: $(cat out5.txt)"
grep -q '^  text box txtText: "second"$' out5.txt || fail "dialog's text: $(cat out5.txt)"
grep -q "status: ZkTest dialog applied NEXT LINE" out5.txt || fail "dialog not applied: $(cat out5.txt)"
grep -q "status: ZkTest dialog closed 2" out5.txt || fail "dialog did not unload itself: $(cat out5.txt)"
grep -q '^P2: "NEXT LINE line" ' out5.txt || fail "dialog's text not in the document: $(cat out5.txt)"
/usr/bin/python3 -c "
from docx import Document
assert [p.text for p in Document('dlg.docx').paragraphs] == ['hello WORLD', 'NEXT LINE line']" || fail "dlg.docx"
# An action aimed elsewhere closes it as its close button would: nothing is applied.
"$Z" word out.docx --registry reg.reg --button "Dialog (Zanvik)" --set frmZkTest.txtText=gone --print --status \
  >out6.txt 2>err6.txt || fail "dialog closed: $(cat err6.txt)"
grep -q "status: ZkTest dialog closed 3" out6.txt || fail "not closed: $(cat out6.txt)"
grep -q "gone" out6.txt && fail "a closed dialog applied its text"
# Once closed it can no longer be reached (exit 1); nor a control it does not have.
"$Z" word out.docx --registry reg.reg --button "Dialog (Zanvik)" --print --click frmZkTest.cmdOK >/dev/null 2>err7.txt \
  && fail "a closed dialog was clicked"
grep -q "frmZkTest is not shown" err7.txt || fail "closed dialog: $(cat err7.txt)"
"$Z" word out.docx --registry reg.reg --button "Dialog (Zanvik)" --click frmZkTest.cmdNone >/dev/null 2>err7.txt \
  && fail "an unknown control was clicked"
grep -q "frmZkTest has no control cmdNone" err7.txt || fail "unknown control: $(cat err7.txt)"
# Excel: the same dialog puts its text in the selected cell; Cancel leaves it.
"$Z" excel out.xlsx --registry reg.reg --select C1 --button "Dialog (Zanvik)" --set frmZkTest.txtText=12 \
  --click frmZkTest.cmdOK --select C2 --button "Dialog (Zanvik)" --set frmZkTest.txtText=no \
  --click frmZkTest.cmdCancel --print >out8.txt 2>err8.txt || fail "excel dialog: $(cat err8.txt)"
grep -q '^C1 number 12 ' out8.txt || fail "excel dialog: $(cat out8.txt)"
grep -q '^C2 ' out8.txt && fail "cancel applied: $(cat out8.txt)"

# A modeless dialog stays shown between the host's actions; each Find Next selects the next
# match; at the end a message box is answered; Close unloads it.
"$Z" word out.docx --registry reg.reg --button "Find (Zanvik)" --set frmZkFind.txtFind=line --click frmZkFind.cmdNext \
  --status --show frmZkFind --click frmZkFind.cmdNext --click frmZkFind.cmdNext --click frmZkFind.cmdClose \
  --show frmZkFind >out9.txt 2>err9.txt || fail "modeless dialog: $(cat err9.txt)"
grep -q "status: ZkTest found at 19" out9.txt || fail "first match: $(cat out9.txt)"
grep -q '^form frmZkFind "Find (test)" (shown)$' out9.txt || fail "modeless not shown: $(cat out9.txt)"
grep -q "message box: Test find: no more matches. \[OK\] -> OK" err9.txt || fail "no end message: $(cat err9.txt)"
grep -q '^form frmZkFind "Find (test)" (not loaded)$' out9.txt || fail "not closed: $(cat out9.txt)"
# Forms actions are written FORM.CONTROL: anything else is a usage error.
for args in "--click cmdOK" "--set frmZkTest.txtText" "--show frm.x" "--click frm.c(x)"; do
  set +e
  # shellcheck disable=SC2086
  "$Z" word --registry reg.reg $args >/dev/null 2>&1
  rc=$?
  set -e
  [ $rc -eq 2 ] || fail "'$args' exited $rc"
done

# Removing the add-in disconnects it with RemoveMode 1; it deletes its button.
"$Z" word --registry reg.reg --remove ZkTest.WordAddIn --status --buttons >out4.txt 2>&1 || fail "remove"
grep -q "status: ZkTest disconnected 1 ZkTest.WordAddIn" out4.txt || fail "remove mode: $(cat out4.txt)"
grep -q '^Tools:' out4.txt && fail "the Tools button stayed"
grep -q '^Formatting:' out4.txt && fail "the dialog buttons stayed"

# A damaged file is refused (exit 1) and left as it is; so is a missing button.
printf 'PK\003\004 not really' >bad.docx
cp bad.docx bad.copy
"$Z" word bad.docx --registry reg.reg --save bad.docx 2>err5.txt && fail "bad.docx opened"
grep -q "bad.docx" err5.txt || fail "the error names no file"
cmp -s bad.docx bad.copy || fail "bad.docx changed"
"$Z" word --registry reg.reg --button "No such button" 2>/dev/null && fail "unknown button"

# Bad arguments: usage and exit 2.
for args in "" "powerpoint" "word --select" "word --answer maybe" "word --bogus" "excel a.xlsx b.xlsx"; do
  set +e
  # shellcheck disable=SC2086
  "$Z" $args >/dev/null 2>&1
  rc=$?
  set -e
  [ $rc -eq 2 ] || fail "'$args' exited $rc"
done
echo "zkoffice: all cases passed"
