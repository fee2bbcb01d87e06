#!/usr/bin/python3
# ZK2004E on a workbook that openpyxl wrote, with what openpyxl cannot write put in by hand
# (shared formulas filled down, array formulas, rich text inline and in the shared strings,
# the values Excel caches with its formulas): sorted through the Data bar's button in Amharic
# and Tigrigna, both directions, saved by the host, then read by openpyxl and by LibreOffice
# recalculating every formula on load.
#
# Every row comes back whole in its new place: values, types, formats, fonts, rich-text runs.
# Every formula that moved reads as Excel writes it after a sort (each relative reference
# moved by the distance the row moved, absolute ones as they were, a reference pushed off the
# sheet as #REF!); formulas outside the sorted rows are as they were; an array formula moves
# whole with its range.  LibreOffice, recalculating, gets for each row the values that were
# cached with it before the sort.  Sorts that Excel refuses (merged cells of different sizes,
# part of an array) say so and leave every part of the file byte for byte as it was.
#
# Usage: sort_workbook_e2e.py ZKOFFICE ZK2004E.so SCRATCH_DIR
import datetime
import hashlib
import os
import re
import shutil
import subprocess
import sys
import zipfile

from openpyxl import Workbook, load_workbook
from openpyxl.styles import Font

ZKOFFICE, LIBRARY, SCRATCH = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


# ---- the workbook -------------------------------------------------------------------------
# Sheet "Data": a header row, then rows 2 to 17 (the range A1:J17 is sorted by column B, the
# header kept).  A: the row's id (its row number - 1); B: the texts to sort and cells of every
# other kind; C: a quantity; D: =C*2 filled down as one shared formula (D2:D19, past the
# range); E: =C*$L$1 (absolute, outside the range); F: =$C+L$1 (mixed); G: another sheet's
# cell, absolute; H: another sheet's cell, relative; I: the row above (row 3: two rows above,
# pushed off the sheet when row 3 goes to row 2; row 12: an array formula over I12:J12);
# J: dates, booleans, errors, rich text, an array formula, blanks.  Outside: L1 the rate,
# L2 and L3 formulas that point into the range, M2:N3 a merged area.  Sheet "Rates": B1 and
# B2:B20.
LAST = 17
KEYS = {
    2: 'ሰላም', 3: 12, 4: 'ሀገር', 5: 'ሐሳብ', 6: datetime.date(2024, 1, 2), 7: True, 8: 'ሠላም', 9: '#N/A',
    10: None, 11: None, 12: 'zebra', 13: 'ሐገር', 14: 'መስቀል', 15: 'ኀይል', 16: 'ሀብት', 17: '007',
}
MISC = {2: datetime.date(2020, 1, 2), 3: False, 4: '#DIV/0!', 7: 3.5, 9: None, 10: 'ለ', 11: 'x', 13: 17, 16: 'ሀ'}
RATE, SHEET_RATE = 10, 0.5


def qty(r):
    return r * 3


def rates_b(r):
    return r * 100


# The formula of each formula column in row r, and the value Excel caches with it.
def formula_d(r): return 'C%d*2' % r
def formula_e(r): return 'C%d*$L$1' % r
def formula_f(r): return '$C%d+L$1' % r
def formula_g(r): return 'Rates!$B$1*C%d' % r
def formula_h(r): return 'Rates!B%d' % r
def formula_i(r): return 'C%d' % (r - 2 if r == 3 else r - 1)


def cached(col, r):
    return {'D': qty(r) * 2, 'E': qty(r) * RATE, 'F': qty(r) + RATE, 'G': SHEET_RATE * qty(r), 'H': rates_b(r),
            'I': 'qty' if r in (2, 3) else qty(r - 1)}[col]


BOLD_RUN = '<r><rPr><b/><sz val="11"/><color rgb="FFFF0000"/><rFont val="Abyssinica SIL"/></rPr><t>%s</t></r>'
PLAIN_RUN = '<r><rPr><i/><sz val="11"/><rFont val="Noto Sans Ethiopic"/></rPr><t xml:space="preserve">%s</t></r>'


def replace_cell(xml, ref, build):
    """Replaces the element of cell `ref`; build(attributes) gives the new element."""
    pattern = re.compile(r'<c r="%s"((?: [^>]*?)?)(?:/>|>.*?</c>)' % ref, re.S)
    m = pattern.search(xml)
    assert m, 'no cell %s' % ref
    attrs = re.sub(r' t="[^"]*"', '', m.group(1))
    return xml[:m.start()] + build(attrs) + xml[m.end():]


def write_workbook(path, extra_merges=(), arrays=()):
    wb = Workbook()
    ws = wb.active
    ws.title = 'Data'
    rates = wb.create_sheet('Rates')
    rates['B1'] = SHEET_RATE
    for r in range(2, 21):
        rates.cell(r, 1, 'rate %d' % r)
        rates.cell(r, 2, rates_b(r))
    ws.append(['id', 'ስም', 'qty', 'double', 'times rate', 'plus rate', 'sheet rate', 'sheet row', 'above', 'misc'])
    ws['L1'] = RATE
    ws['L2'] = '=SUM(C2:C17)'
    ws['L3'] = '=B2'
    ws['M2'] = 'merged outside'
    ws.merge_cells('M2:N3')
    for r in range(2, 20):
        if r <= LAST:
            ws.cell(r, 1, r - 1)
            if KEYS[r] is not None:
                ws.cell(r, 2, KEYS[r])
            for col, f in zip('EFGHI', (formula_e, formula_f, formula_g, formula_h, formula_i)):
                ws[col + str(r)] = '=' + f(r)
            if r in MISC and MISC[r] is not None:
                ws['J%d' % r] = MISC[r]
        ws['C%d' % r] = qty(r)
        ws['D%d' % r] = '=' + formula_d(r)
        ws['C%d' % r].font = Font(name='Nyala', bold=r % 2 == 0)
    ws['B3'].number_format = '0.00'
    ws['B6'].number_format = 'd-mmm-yy'
    ws['B17'].number_format = '@'
    ws['J2'].number_format = 'yyyy-mm-dd'
    ws['B14'].font = Font(name='Abyssinica SIL', italic=True)
    for cell in ('B10', 'I12', 'J5', 'J6', 'J12'):
        ws[cell] = 0  # a placeholder, written by hand below
    wb.save(path + '.tmp')

    sst_add = []  # rich strings appended to the shared strings

    def patch_sheet(xml, sst_count):
        # D2:D19: one shared formula, its cached values.
        for r in range(2, 20):
            f = ('<f t="shared" ref="D2:D19" si="0">%s</f>' % formula_d(r)) if r == 2 else '<f t="shared" si="0"/>'
            xml = replace_cell(xml, 'D%d' % r, lambda a, f=f, r=r: '<c r="D%d"%s>%s<v>%s</v></c>' % (r, a, f, cached('D', r)))
        for r in range(2, LAST + 1):
            for col, f in zip('EFGHI', (formula_e, formula_f, formula_g, formula_h, formula_i)):
                if col == 'I' and r == 12:
                    continue
                v = cached(col, r)
                t = ' t="str"' if isinstance(v, str) else ''
                xml = replace_cell(xml, '%s%d' % (col, r),
                                   lambda a, col=col, r=r, f=f, t=t, v=v: '<c r="%s%d"%s%s><f>%s</f><v>%s</v></c>' % (col, r, a, t, f(r), v))
        # Arrays: J5 alone, I12:J12 together.
        xml = replace_cell(xml, 'J5', lambda a: '<c r="J5"%s><f t="array" ref="J5">SUM(C5:E5*2)</f><v>%d</v></c>'
                           % (a, (qty(5) + cached('D', 5) + cached('E', 5)) * 2))
        xml = replace_cell(xml, 'I12', lambda a: '<c r="I12"%s><f t="array" ref="I12:J12">C12:D12*2</f><v>%d</v></c>' % (a, qty(12) * 2))
        xml = replace_cell(xml, 'J12', lambda a: '<c r="J12"%s><v>%d</v></c>' % (a, cached('D', 12) * 2))
        # B10: a text from a formula over its own row.
        xml = replace_cell(xml, 'B10', lambda a: '<c r="B10"%s t="str"><f>J10&amp;"ማ"</f><v>ለማ</v></c>' % a)
        # Rich text: inline in B2 and J6, shared in B4 and J9.
        xml = replace_cell(xml, 'B2', lambda a: '<c r="B2"%s t="inlineStr"><is>%s%s</is></c>' % (a, BOLD_RUN % 'ሰ', PLAIN_RUN % 'ላም'))
        xml = replace_cell(xml, 'J6', lambda a: '<c r="J6"%s t="inlineStr"><is>%s%s</is></c>' % (a, BOLD_RUN % 'ቀይ', PLAIN_RUN % ' red'))
        sst_add.append('<si>%s%s</si>' % (BOLD_RUN % 'ሀ', PLAIN_RUN % 'ገር'))
        xml = replace_cell(xml, 'B4', lambda a: '<c r="B4"%s t="s"><v>%d</v></c>' % (a, sst_count))
        sst_add.append('<si>%s%s</si>' % (PLAIN_RUN % 'ነጭ ', BOLD_RUN % 'white'))
        sst_add.append('<si><t>ሀብት</t></si>')
        xml = replace_cell(xml, 'B16', lambda a: '<c r="B16"%s t="s"><v>%d</v></c>' % (a, sst_count + 2))
        xml = re.sub(r'(<row r="9"[^>]*>.*?)(</row>)', lambda m: m.group(1) + '<c r="J9" t="s"><v>%d</v></c>' % (sst_count + 1) + m.group(2),
                     xml, count=1, flags=re.S)
        # L2 and L3 with their cached values.
        xml = replace_cell(xml, 'L2', lambda a: '<c r="L2"%s><f>SUM(C2:C17)</f><v>%d</v></c>' % (a, sum(qty(r) for r in range(2, 18))))
        xml = replace_cell(xml, 'L3', lambda a: '<c r="L3"%s t="str"><f>B2</f><v>ሰላም</v></c>' % a)
        for ref in arrays:
            first, last = ref.split(':')
            col, r1, r2 = first[0], int(first[1:]), int(last[1:])
            for r in range(r1, r2 + 1):
                f = '<f t="array" ref="%s">C%d:C%d*2</f>' % (ref, r1, r2) if r == r1 else ''
                xml = replace_cell(xml, '%s%d' % (col, r), lambda a, r=r, f=f: '<c r="%s%d"%s>%s<v>%d</v></c>' % (col, r, a, f, qty(r) * 2))
        if extra_merges:
            merges = ''.join('<mergeCell ref="%s"/>' % m for m in extra_merges)
            xml, n = re.subn(r'<mergeCells count="(\d+)">', lambda m: '<mergeCells count="%d">%s' % (int(m.group(1)) + len(extra_merges), merges), xml)
            assert n == 1
        return xml

    with zipfile.ZipFile(path + '.tmp') as zin:
        parts = [(item, zin.read(item.filename)) for item in zin.infolist()]
    names = [item.filename for item, _ in parts]
    sst_name = 'xl/sharedStrings.xml'
    if sst_name in names:
        sst = dict((i.filename, d) for i, d in parts)[sst_name].decode('utf-8')
    else:
        # openpyxl wrote its strings inline: the shared strings part is added, as Excel has it.
        sst = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="0" uniqueCount="0"></sst>')
        parts.append((zipfile.ZipInfo(sst_name, (2024, 1, 2, 0, 0, 0)), b''))
    sst_count = len(re.findall(r'<si>', sst))
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as zout:
        for item, data in parts:
            if item.filename == 'xl/worksheets/sheet1.xml':
                data = patch_sheet(data.decode('utf-8'), sst_count).encode('utf-8')
            elif item.filename == '[Content_Types].xml' and sst_name not in names:
                data = data.replace(b'</Types>', b'<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
                                    b'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
            elif item.filename == 'xl/_rels/workbook.xml.rels' and sst_name not in names:
                data = data.replace(b'</Relationships>', b'<Relationship Id="rIdSst" Type="http://schemas.openxmlformats.org/'
                                    b'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
            elif item.filename == sst_name:
                continue
            zout.writestr(item, data)
        # The shared strings last: the sheet's patch has chosen their places.
        sst = sst.replace('</sst>', ''.join(sst_add) + '</sst>')
        sst = re.sub(r'(count|uniqueCount)="\d+"', lambda m: '%s="%d"' % (m.group(1), sst_count + len(sst_add)), sst)
        zout.writestr(zipfile.ZipInfo(sst_name, (2024, 1, 2, 0, 0, 0)), sst.encode('utf-8'), zipfile.ZIP_DEFLATED)
    os.remove(path + '.tmp')


# ---- reading ------------------------------------------------------------------------------
def parts_of(path):
    with zipfile.ZipFile(path) as z:
        return {n: z.read(n) for n in z.namelist()}


def sheet_cells(path):
    """Each cell's XML element (text) of sheet Data, by reference; and the shared strings."""
    p = parts_of(path)
    xml = p['xl/worksheets/sheet1.xml'].decode('utf-8')
    cells = {}
    for m in re.finditer(r'<(?:x:)?c r="([A-Z]+\d+)"(?:[^>]*?/>|[^>]*>.*?</(?:x:)?c>)', xml, re.S):
        cells[m.group(1)] = m.group(0)
    sst = re.findall(r'<si>.*?</si>', p.get('xl/sharedStrings.xml', b'').decode('utf-8'), re.S)
    return cells, sst


def runs_of(cell, sst):
    """The rich-text runs of a cell's text: its inline string, or its shared string."""
    if 't="s"' in cell:
        item = sst[int(re.search(r'<v>(\d+)</v>', cell).group(1))]
    else:
        item = (re.search(r'<is>.*?</is>', cell, re.S) or re.search('$', '')).group(0)
    return re.findall(r'<r>.*?</r>', item, re.S)


def cached_value(cell):
    m = re.search(r'<v>(.*?)</v>', cell, re.S)
    return m.group(1) if m else None


def row_picture(ws, r, cols='ABCDEFGHIJ'):
    return [(ws[c + str(r)].value, ws[c + str(r)].data_type, ws[c + str(r)].number_format, ws[c + str(r)].font.name,
             ws[c + str(r)].font.b) for c in cols]


# ---- LibreOffice ---------------------------------------------------------------------------
def libreoffice_recalculated(files, outdir):
    """Each file as LibreOffice saves it after recalculating every formula on load."""
    profile = os.path.join(SCRATCH, 'lo-profile')
    os.makedirs(os.path.join(profile, 'user'), exist_ok=True)
    with open(os.path.join(profile, 'user', 'registrymodifications.xcu'), 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
                '<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse">'
                '<value>0</value></prop></item>\n</oor:items>\n')
    os.makedirs(outdir, exist_ok=True)
    soffice = shutil.which('soffice') or shutil.which('libreoffice')
    if not soffice:
        print('FAIL: LibreOffice (soffice) is not installed: tools/ensure-deps installs it')
        sys.exit(1)
    cmd = [soffice, '--headless', '--norestore', '-env:UserInstallation=file://' + os.path.abspath(profile),
           '--convert-to', 'xlsx:Calc MS Excel 2007 XML', '--outdir', outdir] + files
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    out = {}
    for f in files:
        o = os.path.join(outdir, os.path.basename(f))
        if not check(os.path.exists(o), 'LibreOffice did not convert %s: %s' % (f, done.stdout.decode('utf-8', 'replace'))):
            continue
        out[f] = o
    return out


# ---- the runs -----------------------------------------------------------------------------
def zkoffice(args, name):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(SCRATCH, 'config'))
    done = subprocess.run([ZKOFFICE, 'excel'] + args, cwd=SCRATCH, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout.decode('utf-8'), done.stderr.decode('utf-8')


def sort(src, dst, tigrigna, descending, select='A1:J17'):
    args = [src, '--registry', 'reg.reg', '--install', LIBRARY, '--select', select, '--button', 'Sort (Zanvik)',
            '--set', 'frmSort.cboSortField=B', '--set', 'frmSort.chkHeader=1']
    if tigrigna:
        args += ['--set', 'frmSort.chkTig=1']
    if descending:
        args += ['--click', 'frmSort.opDes']
    args += ['--click', 'frmSort.cmdOK', '--save', dst]
    return zkoffice(args, dst)


# The ids of the rows in their sorted order, from the Amharic and Tigrigna keys of the texts:
# numbers before texts (Ethiopic ones first, then the others), booleans, errors, the blank
# last; texts of equal keys (ሰላም/ሠላም and ሀገር/ሐገር in Amharic) in the order they had.
EXPECTED = {
    ('Amharic', 'ascending'): [2, 5, 4, 15, 14, 3, 12, 9, 13, 1, 7, 16, 11, 6, 8, 10],
    ('Amharic', 'descending'): [8, 6, 11, 16, 1, 7, 13, 9, 3, 12, 14, 15, 4, 5, 2, 10],
    ('Tigrigna', 'ascending'): [2, 5, 15, 14, 3, 9, 4, 12, 13, 7, 1, 16, 11, 6, 8, 10],
    ('Tigrigna', 'descending'): [8, 6, 11, 16, 1, 7, 13, 12, 4, 9, 3, 14, 15, 5, 2, 10],
}

# The formula each column of a row that came from r0 reads in row r1, and whether its value
# stays the value of the row's own data (so LibreOffice must find the cached one again).
FORMULAS = {
    'D': (lambda r0, r1: formula_d(r1), True),
    'E': (lambda r0, r1: formula_e(r1), True),
    'F': (lambda r0, r1: formula_f(r1), True),
    'G': (lambda r0, r1: formula_g(r1), True),
    'H': (lambda r0, r1: formula_h(r1), False),
    'I': (lambda r0, r1: 'C%d:D%d*2' % (r1, r1) if r0 == 12 else ('#REF!' if r1 - (r0 - int(formula_i(r0)[1:])) < 1
                                                                   else 'C%d' % (r1 - (r0 - int(formula_i(r0)[1:])))), False),
}


def main():
    shutil.rmtree(SCRATCH, ignore_errors=True)
    os.makedirs(SCRATCH)
    src = os.path.join(SCRATCH, 'in.xlsx')
    write_workbook(src)
    before_hash = hashlib.sha256(open(src, 'rb').read()).hexdigest()
    cells0, sst0 = sheet_cells(src)
    wb0 = load_workbook(src)
    ws0 = wb0['Data']

    outputs = {}
    for (language, direction), ids in EXPECTED.items():
        dst = os.path.join(SCRATCH, '%s-%s.xlsx' % (language, direction))
        code, out, err = sort(src, dst, language == 'Tigrigna', direction == 'descending')
        if not check(code == 0 and err == '', '%s %s: exit %d: %s%s' % (language, direction, code, out, err)):
            continue
        outputs[(language, direction)] = dst
        what = '%s %s' % (language, direction)
        wb = load_workbook(dst)
        ws = wb['Data']
        got = [ws['A%d' % r].value for r in range(2, LAST + 1)]
        if not check(got == ids, '%s: rows %s, not %s' % (what, got, ids)):
            continue
        cells, sst = sheet_cells(dst)
        check(row_picture(ws, 1) == row_picture(ws0, 1), '%s: the header row changed' % what)
        arrays = dict(ws.formula_attributes)
        for r1, ident in enumerate(ids, 2):
            r0 = ident + 1
            a, b = row_picture(ws, r1), row_picture(ws0, r0)
            for col, x, y in zip('ABCDEFGHIJ', a, b):
                ref1, ref0 = '%s%d' % (col, r1), '%s%d' % (col, r0)
                if col in FORMULAS and not (col == 'I' and r0 == 12) or (col == 'J' and r0 == 5) or (col == 'B' and r0 == 10):
                    if col in FORMULAS:
                        want = '=' + FORMULAS[col][0](r0, r1)
                    elif col == 'J':
                        want = '=SUM(C%d:E%d*2)' % (r1, r1)
                    else:
                        want = '=J%d&"ማ"' % r1
                    check(x[0] == want, '%s: %s (from %s) reads %r, not %r' % (what, ref1, ref0, x[0], want))
                    check(x[1:] == y[1:], '%s: %s (from %s) has the format %s, not %s' % (what, ref1, ref0, x[1:], y[1:]))
                elif col == 'I' and r0 == 12:
                    check(x[0] == '=C%d:D%d*2' % (r1, r1), '%s: %s reads %r' % (what, ref1, x[0]))
                else:
                    check(x == y, '%s: %s (from %s) is %s, not %s' % (what, ref1, ref0, x, y))
                # What moved keeps the value cached with it and its rich text.
                check(cached_value(cells.get(ref1, '')) == cached_value(cells0.get(ref0, '')),
                      '%s: %s cached %r, %s had %r' % (what, ref1, cached_value(cells.get(ref1, '')), ref0, cached_value(cells0.get(ref0, ''))))
                runs0 = runs_of(cells0.get(ref0, ''), sst0)
                check(runs_of(cells.get(ref1, ''), sst) == runs0, '%s: %s lost the runs of %s' % (what, ref1, ref0))
            # The arrays move whole, their ranges with them.
            if r0 == 5:
                check(arrays.get('J%d' % r1) == {'t': 'array', 'ref': 'J%d' % r1}, '%s: J%d array %s' % (what, r1, arrays.get('J%d' % r1)))
            if r0 == 12:
                check(arrays.get('I%d' % r1) == {'t': 'array', 'ref': 'I%d:J%d' % (r1, r1)}, '%s: I%d array %s' % (what, r1, arrays.get('I%d' % r1)))
        check(len(arrays) == 2, '%s: arrays %s' % (what, arrays))
        # Outside the sorted rows: as they were (the shared formula's cells below it too).
        for ref in ('L1', 'L2', 'L3', 'M2', 'D18', 'D19', 'C18', 'C19'):
            check(ws[ref].value == ws0[ref].value, '%s: %s is %r, not %r' % (what, ref, ws[ref].value, ws0[ref].value))
        check(sorted(map(str, ws.merged_cells.ranges)) == ['M2:N3'], '%s: merged %s' % (what, ws.merged_cells.ranges))
        rates, rates0 = wb['Rates'], wb0['Rates']
        check([[c.value for c in r] for r in rates.iter_rows()] == [[c.value for c in r] for r in rates0.iter_rows()],
              '%s: the sheet Rates changed' % what)
        # The cached values of moved formulas may be other rows': calculated on opening.
        calc = re.search(r'<calcPr[^>]*>', parts_of(dst)['xl/workbook.xml'].decode('utf-8'))
        check(calc and 'fullCalcOnLoad="1"' in calc.group(0), '%s: the workbook is not calculated on opening: %s' % (what, calc))

    # LibreOffice recalculates everything: each row's formulas give the values that were cached
    # with it before the sort; the others what their moved references point at.
    recalculated = libreoffice_recalculated([src] + list(outputs.values()), os.path.join(SCRATCH, 'lo'))
    if src in recalculated:
        lo0 = load_workbook(recalculated[src], data_only=True)['Data']
        for r in range(2, 20):
            for col in 'DEFGH':
                if r <= LAST or col == 'D':
                    check(lo0['%s%d' % (col, r)].value == cached(col, r), 'LibreOffice on in.xlsx: %s%d is %r, not %r'
                          % (col, r, lo0['%s%d' % (col, r)].value, cached(col, r)))
    for key, dst in outputs.items():
        if dst not in recalculated:
            continue
        what = 'LibreOffice on %s %s' % key
        lo = load_workbook(recalculated[dst], data_only=True)['Data']
        mine = load_workbook(dst)['Data']
        cells, sst = sheet_cells(dst)
        lo_cells, lo_sst = sheet_cells(recalculated[dst])
        for r1, ident in enumerate(EXPECTED[key], 2):
            r0 = ident + 1
            for col in 'DEFG':
                check(lo['%s%d' % (col, r1)].value == cached(col, r0), '%s: %s%d (row %d before) is %r, was %r'
                      % (what, col, r1, r0, lo['%s%d' % (col, r1)].value, cached(col, r0)))
            check(lo['H%d' % r1].value == rates_b(r1), '%s: H%d is %r' % (what, r1, lo['H%d' % r1].value))
            if r0 == 12:
                check((lo['I%d' % r1].value, lo['J%d' % r1].value) == (qty(12) * 2, cached('D', 12) * 2),
                      '%s: the array I%d:J%d gives %r' % (what, r1, r1, (lo['I%d' % r1].value, lo['J%d' % r1].value)))
            else:
                i = mine['I%d' % r1].value
                want = '#REF!' if i == '=#REF!' else lo[i[1:]].value
                check(lo['I%d' % r1].value == want, '%s: I%d (%s) is %r, not %r' % (what, r1, i, lo['I%d' % r1].value, want))
            if r0 == 5:
                want = (qty(5) + cached('D', 5) + cached('E', 5)) * 2
                check(lo['J%d' % r1].value == want, '%s: the array J%d gives %r, not %r' % (what, r1, lo['J%d' % r1].value, want))
            if r0 == 10:
                check(lo['B%d' % r1].value == 'ለማ', '%s: B%d gives %r' % (what, r1, lo['B%d' % r1].value))
            if r0 == 2:
                runs = runs_of(lo_cells.get('B%d' % r1, ''), lo_sst)
                check(len(runs) == 2 and '<b' in runs[0] and '>ሰ</t>' in runs[0] and '>ላም</t>' in runs[1],
                      '%s: B%d (ሰላም) has the runs %s' % (what, r1, runs))
        check(lo['D18'].value == cached('D', 18) and lo['D19'].value == cached('D', 19), '%s: D18:D19 %r %r' % (what, lo['D18'].value, lo['D19'].value))
        check(lo['L2'].value == sum(qty(r) for r in range(2, 18)), '%s: L2 is %r' % (what, lo['L2'].value))

    # Refused: merged cells of different sizes in the range, part of an array.  The message
    # says why; every part of the saved file is the part that was read.
    refusals = [
        ('merged across two columns', dict(extra_merges=['C5:D5']), 'To do this, all the merged cells need to be the same size.'),
        ('merged down two rows', dict(extra_merges=['B6:B7']), 'To do this, all the merged cells need to be the same size.'),
        ('an array over two rows', dict(arrays=['I14:I15']), "You can't change part of an array."),
    ]
    for name, kind, message in refusals:
        path = os.path.join(SCRATCH, 'refused.xlsx')
        write_workbook(path, **kind)
        before = open(path, 'rb').read()
        for language, direction in EXPECTED:
            dst = os.path.join(SCRATCH, 'refused-out.xlsx')
            code, out, err = sort(path, dst, language == 'Tigrigna', direction == 'descending')
            what = '%s (%s %s)' % (name, language, direction)
            check(code == 0, '%s: exit %d %s' % (what, code, err))
            check(err.strip() == 'zkoffice: message box: Error :%s (1004) [OK] -> OK' % message, '%s: said %r' % (what, err))
            check(open(path, 'rb').read() == before, '%s: the file changed' % what)
            if os.path.exists(dst):
                check(parts_of(dst) == parts_of(path), '%s: the saved parts differ: %s' % (what, [
                    n for n in parts_of(path) if parts_of(dst).get(n) != parts_of(path)[n]]))
            else:
                check(False, '%s: nothing saved' % what)
    check(hashlib.sha256(open(src, 'rb').read()).hexdigest() == before_hash, 'in.xlsx changed')

    for f in failures[:60]:
        print('FAIL:', f)
    if failures:
        print('%d failures' % len(failures))
        sys.exit(1)
    print('sort_workbook_e2e: all cases passed')


main()
