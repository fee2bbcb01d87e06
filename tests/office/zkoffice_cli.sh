#!/bin/sh
# zkoffice from the command line, end to end: another tool writes a document and a workbook,
# the host installs the test add-in from its library, a click on its button works on the file,
# the host saves, and the other tool reads the result.  Exit 77: skipped (no python3-docx or
# python3-openpyxl).
Z=$1 LIB=$2
needs="docx, openpyxl"
. "$(dirname "$0")/prologue.sh"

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

# Files of the other tools with much the host does not model (styles, alignment, highlight,
# strike, small caps, a bookmark, a list, spacing, tabs, a header; fills, borders, number
# formats, a comment, frozen panes, widths and heights, a defined name, another sheet) come back
# from the host's edits unchanged but for the edits; the parts it does not edit keep their bytes.
/usr/bin/python3 - <<'PY'
import datetime
from docx import Document
from docx.shared import Pt
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_COLOR_INDEX
from docx.oxml.ns import qn
from docx.oxml import OxmlElement
d = Document()
d.add_heading('Title here', level=1)
p = d.add_paragraph('centred text', style='Quote'); p.alignment = WD_ALIGN_PARAGRAPH.CENTER
p = d.add_paragraph()
r = p.add_run('marked'); r.font.highlight_color = WD_COLOR_INDEX.YELLOW; r.font.strike = True
r = p.add_run(' small caps'); r.font.small_caps = True; r.font.size = Pt(9)
p = d.add_paragraph('with a bookmark')
b = OxmlElement('w:bookmarkStart'); b.set(qn('w:id'), '0'); b.set(qn('w:name'), 'here')
e = OxmlElement('w:bookmarkEnd'); e.set(qn('w:id'), '0')
p._p.insert(1, b); p._p.append(e)
d.add_paragraph('list item one', style='List Bullet')
d.add_paragraph('edit me please').paragraph_format.space_after = Pt(18)
d.add_paragraph('tab\tand break')
d.sections[0].header.paragraphs[0].text = 'the header'
d.save('rich.docx')

from openpyxl import Workbook
from openpyxl.styles import Font, PatternFill, Border, Side, Alignment
from openpyxl.comments import Comment
from openpyxl.workbook.defined_name import DefinedName
wb = Workbook(); ws = wb.active; ws.title = 'Data'
ws.append(['Name', 'N', 'When', 'Price'])
for r in [('b', 2, datetime.date(2024, 2, 29), 1.5), ('a', 1, datetime.date(2020, 1, 1), 2.25), ('c', 3, None, 1e-7)]:
    ws.append(list(r))
ws['A1'].font = Font(bold=True, name='Arial'); ws['A1'].fill = PatternFill('solid', fgColor='FFFF00')
ws['B1'].border = Border(left=Side(style='thin')); ws['B1'].alignment = Alignment(horizontal='center')
ws['D2'].number_format = '0.00%'
ws['F1'] = '=SUM(B2:B4)'
ws['F2'] = 'keep'; ws['F2'].comment = Comment('a note', 'me')
ws.freeze_panes = 'A2'
ws.column_dimensions['A'].width = 25
ws.row_dimensions[3].height = 30
name = DefinedName('total', attr_text='Data!$F$1')
if hasattr(wb.defined_names, 'add'): wb.defined_names.add(name)
else: wb.defined_names.append(name)
o = wb.create_sheet('Other'); o['A1'] = 'untouched'; o['C3'] = 3.14159
wb.save('rich.xlsx')
PY
# What the other tool reads of a file, then each part's size and digest but the edited part's.
cat >dump.py <<'PY'
import sys, zipfile, hashlib
f = sys.argv[1]
if f.endswith('.docx'):
    from docx import Document
    d = Document(f)
    for p in d.paragraphs:
        print('P|%s|%s|%s|%s' % (p.text, p.style.name, p.alignment, p.paragraph_format.space_after))
        for r in p.runs:
            print('  R|%s|%s|%s|%s|%s|%s|%s' % (r.text, r.font.name, r.font.size, r.bold, r.font.highlight_color,
                                              r.font.strike, r.font.small_caps))
    w = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
    print('bookmarks %d' % len(d.element.body.findall('.//' + w + 'bookmarkStart')))
    print('header ' + d.sections[0].header.paragraphs[0].text)
else:
    from openpyxl import load_workbook
    wb = load_workbook(f)
    dn = wb.defined_names
    print('names', sorted(x.name for x in dn.definedName) if hasattr(dn, 'definedName') else sorted(dn))
    for ws in wb.worksheets:
        print('S', ws.title, ws.freeze_panes, ws.column_dimensions['A'].width, ws.row_dimensions[3].height)
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None or c.has_style:
                    print(c.coordinate, repr(c.value), c.number_format, c.font.name, c.font.b, c.fill.fgColor.rgb,
                          c.border.left.style, c.alignment.horizontal, c.comment.text if c.comment else None)
z = zipfile.ZipFile(f)
for n in sorted(z.namelist()):
    if n not in sys.argv[2:]:
        print('part', n, hashlib.sha256(z.read(n)).hexdigest())
PY
/usr/bin/python3 dump.py rich.docx word/document.xml >rich-docx.before
"$Z" word rich.docx --registry rich.reg --install "$LIB" --select text:edit --button "Tools:Test (Zanvik)" --select text:centred \
  --button "Dialog (Zanvik)" --set frmZkTest.txtText="ማዕከል" --click frmZkTest.cmdOK --select text:bookmark \
  --type "ምልክት" --save rich-out.docx >/dev/null 2>err10.txt || fail "rich.docx: $(cat err10.txt)"
/usr/bin/python3 dump.py rich-out.docx word/document.xml >rich-docx.after || fail "rich-out.docx unreadable"
diff rich-docx.before rich-docx.after >rich-docx.diff && fail "no edit in rich-out.docx"
cat >rich-docx.expected <<'EOF'
3,4c3,4
< P|centred text|Quote|CENTER (1)|None
<   R|centred text|None|None|None|None|None|None
---
> P|ማዕከል text|Quote|CENTER (1)|None
>   R|ማዕከል text|None|None|None|None|None|None
8,9c8,9
< P|with a bookmark|Normal|None|None
<   R|with a bookmark|None|None|None|None|None|None
---
> P|with a ምልክት|Normal|None|None
>   R|with a ምልክት|None|None|None|None|None|None
12,13c12,14
< P|edit me please|Normal|None|228600
<   R|edit me please|None|None|None|None|None|None
---
> P|EDIT me please|Normal|None|228600
>   R|EDIT|Zanvik Unicode|None|None|None|None|None
>   R| me please|None|None|None|None|None|None
EOF
cmp -s rich-docx.diff rich-docx.expected || fail "rich.docx changed beyond its edits: $(cat rich-docx.diff)"

# (A date typed adds its number format to the styles.)
/usr/bin/python3 dump.py rich.xlsx xl/worksheets/sheet1.xml xl/styles.xml >rich-xlsx.before
"$Z" excel rich.xlsx --registry rich.reg --select E5 --type 007 --select B6 --type 1/2 --save rich-out.xlsx \
  >/dev/null 2>err11.txt || fail "rich.xlsx: $(cat err11.txt)"
/usr/bin/python3 dump.py rich-out.xlsx xl/worksheets/sheet1.xml xl/styles.xml >rich-xlsx.after || fail "rich-out.xlsx unreadable"
diff rich-xlsx.before rich-xlsx.after >rich-xlsx.diff && fail "no edit in rich-out.xlsx"
grep -q '^> E5 7 General Calibri ' rich-xlsx.diff || fail "007 is no number: $(cat rich-xlsx.diff)"
grep -q "^> B6 datetime.datetime($(date +%Y), 1, 2, 0, 0) " rich-xlsx.diff || fail "1/2 is no date: $(cat rich-xlsx.diff)"
[ "$(grep -c '^[<>]' rich-xlsx.diff)" -eq 2 ] && ! grep -q '^<' rich-xlsx.diff \
  || fail "rich.xlsx changed beyond its edits: $(cat rich-xlsx.diff)"

# Damaged files, packages of another kind and files that are no package are refused with exit 1
# and a message naming them, and left as they were, with no file beside them.
/usr/bin/python3 - <<'PY'
import zipfile
def rewrite(src, dst, change):
    zin = zipfile.ZipFile(src)
    with zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            r = change(item.filename, zin.read(item.filename))
            if r is not None: zout.writestr(item, r)
rewrite('rich.docx', 'nodoc.docx', lambda n, d: None if n == 'word/document.xml' else d)
rewrite('rich.docx', 'halfxml.docx', lambda n, d: d[:len(d) // 2] if n == 'word/document.xml' else d)
rewrite('rich.docx', 'notypes.docx', lambda n, d: None if n == '[Content_Types].xml' else d)
sheet = 'xl/worksheets/sheet1.xml'
rewrite('rich.xlsx', 'badsheet.xlsx', lambda n, d: d.replace(b'</sheetData>', b'') if n == sheet else d)
rewrite('rich.xlsx', 'badref.xlsx', lambda n, d: d.replace(b'r="A1"', b'r="A0"', 1) if n == sheet else d)
rewrite('rich.xlsx', 'bigref.xlsx', lambda n, d: d.replace(b'r="A1"', b'r="XFE99999999999"', 1) if n == sheet else d)
rewrite('rich.xlsx', 'nowb.xlsx', lambda n, d: None if n == 'xl/workbook.xml' else d)
rewrite('rich.xlsx', 'nosheet.xlsx', lambda n, d: None if n == sheet else d)
data = open('rich.docx', 'rb').read()
open('cut.docx', 'wb').write(data[:len(data) // 2])
open('plain.xlsx', 'w').write('Name,N\nb,2\n')
PY
mkdir refused
for c in "word nodoc.docx" "word halfxml.docx" "word notypes.docx" "word cut.docx" "word rich.xlsx" \
         "excel badsheet.xlsx" "excel badref.xlsx" "excel bigref.xlsx" "excel nowb.xlsx" "excel nosheet.xlsx" \
         "excel plain.xlsx" "excel rich.docx"; do
  host=${c%% *} f=${c#* }
  rm -rf refused/*
  cp "$f" refused/
  set +e
  "$Z" "$host" "refused/$f" --registry reg.reg --print --save "refused/$f" >/dev/null 2>err12.txt
  rc=$?
  set -e
  [ $rc -eq 1 ] || fail "$c: exit $rc"
  grep -q "zkoffice: refused/$f: is " err12.txt || fail "$c: $(cat err12.txt)"
  cmp -s "$f" "refused/$f" || fail "$c: the file changed"
  [ "$(ls -A refused)" = "$f" ] || fail "$c: files beside it: $(ls -A refused)"
done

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
