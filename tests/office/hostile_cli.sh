#!/bin/sh
# zkoffice against hostile files and shared folders, end to end: add-ins named by another
# user's settings file, links planted in sticky folders, input that is no file, deep and
# oversized XML, foreign encodings, a crafted calculation chain, control characters in cells,
# the mode of new documents.  Files owned by another user are made with chown (uid 65534),
# so those cases need root.  Exit 77: skipped (no python3-docx or python3-openpyxl).
Z=$1 LIB=$2
needs="docx, openpyxl"
. "$(dirname "$0")/prologue.sh"
root=false
[ "$(id -u)" = 0 ] && root=true
OTHER=65534

/usr/bin/python3 - <<'PY'
from docx import Document
from openpyxl import Workbook
d = Document(); d.add_paragraph('hello world'); d.add_paragraph('second line'); d.save('in.docx')
wb = Workbook(); ws = wb.active
for r in [('Name', 'N'), ('b', 2), ('a', 1)]: ws.append(list(r))
wb.save('in.xlsx')
PY
# Rewrites one part of a package: repack.py IN OUT PART (the new content on standard input).
cat >repack.py <<'PY'
import sys, zipfile
src, dst, part = sys.argv[1:4]
data = sys.stdin.buffer.read()
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as zout:
    for i in zin.infolist():
        zout.writestr(i, data if i.filename == part else zin.read(i.filename))
    if part not in zin.namelist(): zout.writestr(part, data)
PY

# --- add-ins: only from the user's own settings file, only trusted libraries -------------
"$Z" word in.docx --registry own.reg --install "$LIB" --status >out.txt 2>err.txt || fail "install: $(cat err.txt)"
grep -q "ZkTest connected" out.txt || fail "the add-in did not connect: $(cat out.txt)"
chmod 0666 own.reg
"$Z" word in.docx --registry own.reg --status >out.txt 2>err.txt || fail "a refused add-in failed the run: $(cat err.txt)"
grep -q "ZkTest connected" out.txt && fail "an add-in was loaded from a settings file others may write"
grep -q "could not be loaded: .*$D/own.reg may be written by other users" err.txt || fail "no refusal: $(cat err.txt)"
chmod 0600 own.reg
if $root; then
  # Another user's settings file, as in /tmp: the library it names never runs.
  cp own.reg theirs.reg
  chown $OTHER theirs.reg
  "$Z" word in.docx --registry theirs.reg --status >out.txt 2>err.txt || fail "theirs.reg: $(cat err.txt)"
  grep -q "ZkTest connected" out.txt && fail "an add-in was loaded from another user's settings file"
  grep -q "$D/theirs.reg belongs to another user" err.txt || fail "no refusal of theirs.reg: $(cat err.txt)"
  # The user's own settings file naming a library in another user's folder.
  mkdir theirlib
  cp "$LIB" theirlib/
  chown -R $OTHER theirlib
  sed "s|$LIB|$D/theirlib/$(basename "$LIB")|" own.reg >planted.reg
  chmod 0600 planted.reg
  "$Z" word in.docx --registry planted.reg --status >out.txt 2>err.txt || fail "planted.reg: $(cat err.txt)"
  grep -q "ZkTest connected" out.txt && fail "a library of another user was loaded"
  grep -q "could not be loaded: .*theirlib.* belongs to another user" err.txt || fail "no refusal of theirlib: $(cat err.txt)"
fi
"$Z" word in.docx --registry own.reg --status >out.txt 2>err.txt || fail "own.reg again: $(cat err.txt)"
grep -q "ZkTest connected" out.txt || fail "the own settings file's add-in no longer connects: $(cat err.txt)"

# --- saving through links in a sticky world-writable folder -------------------------------
mkdir -m 1777 sticky
cp in.docx victim.docx
ln -s "$D/victim.docx" sticky/mine.docx
"$Z" word in.docx --registry r.reg --select text:hello --type mine --save sticky/mine.docx 2>err.txt \
  || fail "my own link was refused: $(cat err.txt)"
[ -L sticky/mine.docx ] || fail "the link was replaced"
/usr/bin/python3 -c "
from docx import Document
assert Document('victim.docx').paragraphs[0].text == 'mine world'" || fail "my own link was not followed"
if $root; then
  cp in.docx victim.docx
  cksum victim.docx >victim.sum
  ln -s "$D/victim.docx" sticky/b.docx
  chown -h $OTHER sticky/b.docx
  "$Z" word in.docx --registry r.reg --select text:hello --type planted --save sticky/b.docx 2>err.txt \
    && fail "saved through another user's link in a sticky folder"
  grep -q "sticky/b.docx" err.txt || fail "the refusal names no link: $(cat err.txt)"
  cksum victim.docx | cmp -s - victim.sum || fail "the link's target was changed"
  [ -L sticky/b.docx ] || fail "the planted link was replaced"
fi

# --- a user's own *.tmp beside the target stays ------------------------------------------
echo "my notes" >report.docx.tmp
echo "my notes" >r.reg.tmp
"$Z" word in.docx --registry r.reg --select text:hello --type "x" --save report.docx 2>err.txt || fail "save: $(cat err.txt)"
grep -q "my notes" report.docx.tmp || fail "the user's report.docx.tmp was lost"
grep -q "my notes" r.reg.tmp || fail "the user's r.reg.tmp was lost"
ls | grep -q "report.docx.tmp." && fail "a temporary file was left: $(ls)"

# --- new documents follow the umask; the settings file is private --------------------------
rm -f fresh.docx fresh2.docx new.reg
(umask 022 && "$Z" word in.docx --registry new.reg --install "$LIB" --save fresh.docx >/dev/null) || fail "umask 022"
(umask 077 && "$Z" word in.docx --registry r.reg --save fresh2.docx) || fail "umask 077"
[ "$(stat -c %a fresh.docx)" = 644 ] || fail "new document under umask 022: $(stat -c %a fresh.docx)"
[ "$(stat -c %a fresh2.docx)" = 600 ] || fail "new document under umask 077: $(stat -c %a fresh2.docx)"
[ "$(stat -c %a new.reg)" = 600 ] || fail "new settings file: $(stat -c %a new.reg)"
chmod 0640 fresh.docx
"$Z" word fresh.docx --registry r.reg --save fresh.docx || fail "resave"
[ "$(stat -c %a fresh.docx)" = 640 ] || fail "a saved document lost its mode: $(stat -c %a fresh.docx)"

# --- only regular files are opened --------------------------------------------------------
mkfifo fifo.docx
for f in /dev/zero fifo.docx "$D"; do
  timeout 20 "$Z" word "$f" --registry r.reg >/dev/null 2>err.txt && fail "$f was opened"
  [ $? -eq 124 ] && fail "$f: the host hung"
  grep -q "not a regular file" err.txt || fail "$f: $(cat err.txt)"
done
head -c 2048 /dev/urandom >big.docx
ZK_MAX_FILE_BYTES=1024 "$Z" word big.docx --registry r.reg 2>err.txt && fail "a file over ZK_MAX_FILE_BYTES was opened"
grep -q "larger than the limit of 1024 bytes" err.txt || fail "file limit: $(cat err.txt)"

# --- deep, wide and oversized XML is refused at reading -----------------------------------
/usr/bin/python3 - <<'PY'
import zipfile
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
def docx(name, body):
    with zipfile.ZipFile('in.docx') as zin, zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for i in zin.infolist():
            data = zin.read(i.filename)
            if i.filename == 'word/document.xml':
                data = ('<?xml version="1.0" encoding="UTF-8"?><w:document %s><w:body>%s</w:body></w:document>' % (W, body)).encode()
            z.writestr(i, data)
docx('deep.docx', '<w:p>' * 200000 + '</w:p>' * 200000)
docx('wide.docx', '<w:p/>' * 50000)
docx('attr.docx', '<w:p w:rsidR="%s"/>' % ('A' * 3000))
# The same nesting in the sheet and in the parts that say where the others are.
deep = b'<x>' * 200000 + b'</x>' * 200000
for src, name, part, at in (
        ('in.xlsx', 'deep.xlsx', 'xl/worksheets/sheet1.xml', b'<sheetData>'),
        ('in.docx', 'deep-rels.docx', '_rels/.rels', b'<Relationships'),
        ('in.docx', 'deep-docrels.docx', 'word/_rels/document.xml.rels', b'<Relationships'),
        ('in.docx', 'deep-types.docx', '[Content_Types].xml', b'<Types'),
        ('in.xlsx', 'deep-wbrels.xlsx', 'xl/_rels/workbook.xml.rels', b'<Relationships'),
        ('in.xlsx', 'deep-types.xlsx', '[Content_Types].xml', b'<Types')):
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for i in zin.infolist():
            data = zin.read(i.filename)
            if i.filename == part:
                start = data.index(at)
                end = data.index(b'>', start) + 1
                data = data[:end] + deep + data[end:]
            z.writestr(i, data)
PY
for f in deep.docx deep.xlsx deep-rels.docx deep-docrels.docx deep-types.docx deep-wbrels.xlsx deep-types.xlsx; do
  case $f in *.xlsx) h=excel ;; *) h=word ;; esac
  "$Z" $h $f --registry r.reg --save "re-$f" >/dev/null 2>err.txt && fail "$f was opened"
  grep -q "nested deeper than the limit of 256 elements" err.txt || fail "$f: $(cat err.txt)"
  [ -e "re-$f" ] && fail "$f: something was saved"
done
ZK_MAX_XML_ELEMENTS=40000 "$Z" word wide.docx --registry r.reg 2>err.txt && fail "ZK_MAX_XML_ELEMENTS was not held"
grep -q "more elements than the limit of 40000" err.txt || fail "elements: $(cat err.txt)"
"$Z" word wide.docx --registry r.reg 2>err.txt || fail "wide.docx within the default limits: $(cat err.txt)"
# Its document part alone within the limit, the theme it reads after it beyond.
ZK_MAX_XML_ELEMENTS=50100 "$Z" word wide.docx --registry r.reg 2>err.txt && fail "the parts' elements were not counted together"
grep -q "word/theme/theme1.xml has more elements than the limit of 50100 (ZK_MAX_XML_ELEMENTS) together with the file's other XML parts" err.txt || fail "elements together: $(cat err.txt)"
ZK_MAX_XML_VALUE_BYTES=2000 "$Z" word attr.docx --registry r.reg 2>err.txt && fail "ZK_MAX_XML_VALUE_BYTES was not held"
grep -q "holds a value longer than the limit of 2000 bytes" err.txt || fail "value: $(cat err.txt)"

# Cells in two sheets, each within ZK_MAX_CELLS, together beyond it.
/usr/bin/python3 - <<'PY'
from openpyxl import Workbook
wb = Workbook(); a = wb.active; b = wb.create_sheet('Second')
for ws in (a, b):
    for r in range(1, 4): ws.append([r, r])
wb.save('sheets.xlsx')
PY
ZK_MAX_CELLS=12 "$Z" excel sheets.xlsx --registry r.reg 2>err.txt && fail "two sheets' cells were not counted together"
grep -q "has more cells and rows than the limit of 12 (ZK_MAX_CELLS) together with the workbook's other sheets" err.txt \
  || fail "cells together: $(cat err.txt)"
ZK_MAX_CELLS=18 "$Z" excel sheets.xlsx --registry r.reg 2>err.txt || fail "sheets.xlsx within ZK_MAX_CELLS: $(cat err.txt)"

# --- declared sizes: a bomb is refused before it is unpacked ------------------------------
/usr/bin/python3 - <<'PY'
import zipfile
with zipfile.ZipFile('in.docx') as zin, zipfile.ZipFile('bomb.docx', 'w', zipfile.ZIP_DEFLATED) as z:
    for i in zin.infolist(): z.writestr(i, zin.read(i.filename))
    with z.open('word/media/blank.bin', 'w') as f:
        for _ in range(64): f.write(b'\0' * (1 << 20))
PY
# What the host holds opening the small document it came from: the bomb's refusal may hold
# little more (the bomb unpacked would add 64 MiB; a sanitizer's build starts higher).
/usr/bin/time -f "%M" "$Z" word in.docx --registry r.reg 2>base.txt || fail "in.docx: $(cat base.txt)"
base=$(tail -n 1 base.txt)
ZK_MAX_PART_BYTES=$((32 << 20)) /usr/bin/time -f "%M" "$Z" word bomb.docx --registry r.reg 2>err.txt \
  && fail "the bomb was opened"
grep -q "word/media/blank.bin unpacks to 67108864 bytes, more than the limit of 33554432" err.txt \
  || fail "bomb: $(cat err.txt)"
[ "$(tail -n 1 err.txt)" -lt $((base + 24000)) ] || fail "the bomb's refusal held $(tail -n 1 err.txt) KB (the small document $base KB)"
ZK_MAX_UNPACKED_BYTES=$((32 << 20)) "$Z" word bomb.docx --registry r.reg 2>err.txt && fail "the bomb was opened"
grep -q "unpacks to more than the limit of 33554432 bytes" err.txt || fail "total: $(cat err.txt)"

# --- one long value copied to many runs or cells: refused before the copies fill the memory --
/usr/bin/python3 - <<'PY'
import zipfile
def rewrite(src, dst, change):
    with zipfile.ZipFile(src) as zin:
        parts = {n: zin.read(n) for n in zin.namelist()}
    change(parts)
    with zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, d in parts.items(): z.writestr(n, d)
def font(parts):  # the default font a megabyte long, for 200 paragraphs
    parts['word/styles.xml'] = parts['word/styles.xml'].replace(
        b'<w:rFonts ', b'<w:rFonts w:ascii="' + b'F' * (1 << 20) + b'" ', 1)
    d = parts['word/document.xml']
    at = d.index(b'<w:body>') + 8
    parts['word/document.xml'] = d[:at] + b'<w:p><w:r><w:t>x</w:t></w:r></w:p>' * 200 + d[at:]
def strings(parts):  # one shared string of 256 KiB in 100 cells
    parts['xl/sharedStrings.xml'] = (b'<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/'
        b'spreadsheetml/2006/main" count="1" uniqueCount="1"><si><t>' + b'S' * (1 << 18) + b'</t></si></sst>')
    parts['xl/_rels/workbook.xml.rels'] = parts['xl/_rels/workbook.xml.rels'].replace(b'</Relationships>',
        b'<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        b'sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    s = parts['xl/worksheets/sheet1.xml']
    a, b = s.index(b'<sheetData>') + 11, s.index(b'</sheetData>')
    rows = b''.join(b'<row r="%d"><c r="A%d" t="s"><v>0</v></c></row>' % (r, r) for r in range(1, 101))
    parts['xl/worksheets/sheet1.xml'] = s[:a] + rows + s[b:]
rewrite('in.docx', 'longfont.docx', font)
rewrite('in.xlsx', 'shared.xlsx', strings)
PY
"$Z" word longfont.docx --registry r.reg 2>err.txt && fail "a megabyte's font name was read into every run"
grep -q "a font name longer than 255 characters" err.txt || fail "longfont.docx: $(cat err.txt)"
ZK_MAX_UNPACKED_BYTES=$((16 << 20)) "$Z" excel shared.xlsx --registry r.reg 2>err.txt \
  && fail "a long shared string was copied into 100 cells beyond ZK_MAX_UNPACKED_BYTES"
grep -q "repeats its shared strings in cells to more than the limit of 16777216 bytes" err.txt \
  || fail "shared.xlsx: $(cat err.txt)"
"$Z" excel shared.xlsx --registry r.reg --select A100 --print >out.txt 2>err.txt || fail "shared.xlsx within the default limits: $(cat err.txt)"

# --- a part in another encoding is written back under a true declaration ------------------
/usr/bin/python3 - <<'PY'
import zipfile
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
for name, declared, encoding in (('latin1', 'ISO-8859-1', 'latin-1'), ('utf16', 'UTF-16', 'utf-16')):
    body = ('<?xml version="1.0" encoding="%s"?><w:document %s><w:body>'
            '<w:p><w:r><w:t>caf\xe9 one</w:t></w:r></w:p><w:p><w:r><w:t>caf\xe9 two</w:t></w:r></w:p>'
            '</w:body></w:document>' % (declared, W)).encode(encoding)
    with zipfile.ZipFile('in.docx') as zin, zipfile.ZipFile(name + '.docx', 'w', zipfile.ZIP_DEFLATED) as z:
        for i in zin.infolist():
            z.writestr(i, body if i.filename == 'word/document.xml' else zin.read(i.filename))
PY
for f in latin1 utf16; do
  "$Z" word $f.docx --registry r.reg --select text:two --type edited --save $f-out.docx 2>err.txt || fail "$f: $(cat err.txt)"
  /usr/bin/python3 -c "
import zipfile
from docx import Document
assert [p.text for p in Document('$f-out.docx').paragraphs] == ['caf\u00e9 one', 'caf\u00e9 edited'], [p.text for p in Document('$f-out.docx').paragraphs]
head = zipfile.ZipFile('$f-out.docx').read('word/document.xml')[:60]
assert b'UTF-8' in head or b'utf-8' in head or not head.startswith(b'<?xml'), head" || fail "$f-out.docx"
done

# --- a calcChain relationship pointing at another part drops nothing but the chain ----------
/usr/bin/python3 - <<'PY'
import zipfile
CT = 'application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain'
with zipfile.ZipFile('in.xlsx') as zin:
    parts = {i.filename: zin.read(i.filename) for i in zin.infolist()}
def write(name, parts):
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, d in parts.items(): z.writestr(n, d)
rels = parts['xl/_rels/workbook.xml.rels']
for target, name in [('worksheets/sheet1.xml', 'chain-sheet.xlsx'), ('../[Content_Types].xml', 'chain-types.xlsx'),
                     ('../_rels/.rels', 'chain-rels.xlsx')]:
    p = dict(parts)
    p['xl/_rels/workbook.xml.rels'] = rels.replace(b'</Relationships>',
        b'<Relationship Id="rId99" Type="%s" Target="%s"/></Relationships>' % (REL.encode(), target.encode()))
    write(name, p)
# A true chain is still dropped with its relationship and its content type.
p = dict(parts)
p['xl/calcChain.xml'] = b'<?xml version="1.0"?><calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B2" i="1"/></calcChain>'
p['xl/_rels/workbook.xml.rels'] = rels.replace(b'</Relationships>',
    b'<Relationship Id="rId99" Type="%s" Target="calcChain.xml"/></Relationships>' % REL.encode())
p['[Content_Types].xml'] = parts['[Content_Types].xml'].replace(b'</Types>',
    b'<Override PartName="/xl/calcChain.xml" ContentType="%s"/></Types>' % CT.encode())
write('chain-true.xlsx', p)
PY
for f in chain-sheet chain-types chain-rels chain-true; do
  "$Z" excel $f.xlsx --registry r.reg --select C1 --type 5 --save $f-out.xlsx 2>err.txt || fail "$f: $(cat err.txt)"
  /usr/bin/python3 -c "
import zipfile
from openpyxl import load_workbook
rows = [[c.value for c in r] for r in load_workbook('$f-out.xlsx').active.iter_rows()]
assert rows[0] == ['Name', 'N', 5], rows
names = zipfile.ZipFile('$f-out.xlsx').namelist()
assert ('xl/calcChain.xml' in names) == False, names
assert all(n in names for n in ['[Content_Types].xml', '_rels/.rels', 'xl/worksheets/sheet1.xml']), names" \
    || fail "$f-out.xlsx"
done

# --- control characters typed into a cell travel as Excel writes them ---------------------
ctl=$(printf 'a\001b\037c')
"$Z" excel in.xlsx --registry r.reg --select A2 --type "$ctl" --print --save ctl.xlsx >typed.txt 2>err.txt \
  || fail "control: $(cat err.txt)"
/usr/bin/python3 - <<'PY' || fail "ctl.xlsx"
import zipfile
from openpyxl import load_workbook
xml = zipfile.ZipFile('ctl.xlsx').read('xl/worksheets/sheet1.xml')
assert b'a_x0001_b_x001F_c' in xml, xml
assert b'&#' not in xml, xml
v = load_workbook('ctl.xlsx').active['A2'].value
assert v in ('a\x01b\x1fc', 'a_x0001_b_x001F_c'), repr(v)
PY
"$Z" excel ctl.xlsx --registry r.reg --print >out.txt 2>err.txt || fail "read back: $(cat err.txt)"
cmp -s typed.txt out.txt || fail "not read back as typed: $(cat typed.txt out.txt)"
soffice_ok=false
command -v soffice >/dev/null 2>&1 && soffice_ok=true
if $soffice_ok; then
  soffice --headless -env:UserInstallation=file://$D/lo-profile --convert-to csv --outdir lo ctl.xlsx >/dev/null 2>&1 \
    || fail "LibreOffice could not read ctl.xlsx"
  grep -q '^Name,N' lo/ctl.csv || fail "LibreOffice sees an empty sheet: $(cat lo/ctl.csv)"
fi
echo "hostile cases passed"
