#!/usr/bin/env python3
"""Writes the files of the peak-memory benchmark into a folder: large documents and workbooks
that must open, and hostile ones that must be refused (a zip bomb, millions of empty
paragraphs, one huge attribute, deep nesting).  Written with zipfile directly: building a
million paragraphs through python-docx would take longer than the benchmark itself."""
import sys
import zipfile
from pathlib import Path

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
S = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006'
DOCX_TYPES = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="{PKG}/content-types">'
              '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
              '<Default Extension="xml" ContentType="application/xml"/>'
              '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
              'wordprocessingml.document.main+xml"/></Types>')
XLSX_TYPES = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="{PKG}/content-types">'
              '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
              '<Default Extension="xml" ContentType="application/xml"/>'
              '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.'
              'spreadsheetml.sheet.main+xml"/>'
              '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
              'officedocument.spreadsheetml.worksheet+xml"/></Types>')


def rels(target):
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="{PKG}/relationships">'
            f'<Relationship Id="rId1" Type="{R}/officeDocument" Target="{target}"/></Relationships>')


def docx(path, body_chunks):
    """body_chunks: an iterable of strings making up the body's children."""
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', DOCX_TYPES)
        z.writestr('_rels/.rels', rels('word/document.xml'))
        with z.open('word/document.xml', 'w', force_zip64=True) as f:
            f.write(f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{W}"><w:body>'.encode())
            for chunk in body_chunks:
                f.write(chunk.encode())
            f.write(b'</w:body></w:document>')


def paragraphs(n):
    for start in range(0, n, 10000):
        yield ''.join(f'<w:p><w:r><w:t>Paragraph {i} \u1230\u120b\u121d</w:t></w:r></w:p>'
                      for i in range(start, min(n, start + 10000)))


def xlsx(path, rows, cols):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', XLSX_TYPES)
        z.writestr('_rels/.rels', rels('xl/workbook.xml'))
        z.writestr('xl/workbook.xml', f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook xmlns="{S}" '
                   f'xmlns:r="{R}"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr('xl/_rels/workbook.xml.rels',
                   f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="{PKG}/relationships">'
                   f'<Relationship Id="rId1" Type="{R}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        letters = [chr(ord('A') + c) for c in range(cols)]
        with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as f:
            f.write(f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="{S}"><sheetData>'.encode())
            for r in range(1, rows + 1):
                cells = ''.join(f'<c r="{letters[c]}{r}" t="inlineStr"><is><t>\u1230{r * cols + c}</t></is></c>'
                                if c % 2 else f'<c r="{letters[c]}{r}"><v>{r * cols + c}</v></c>' for c in range(cols))
                f.write(f'<row r="{r}">{cells}</row>'.encode())
            f.write(b'</sheetData></worksheet>')


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    docx(out / 'paragraphs-100k.docx', paragraphs(100_000))
    docx(out / 'paragraphs-1m.docx', paragraphs(1_000_000))
    xlsx(out / 'cells-1m.xlsx', 100_000, 10)
    # Hostile: 5 million empty paragraphs (about 0.5 MB packed), one attribute of 100 MB,
    # 200,000 nested elements, and a part that unpacks to 1 GiB of spaces.
    docx(out / 'bomb-paragraphs.docx', ('<w:p/>' * 100_000 for _ in range(50)))
    docx(out / 'bomb-attribute.docx', iter(['<w:p w:rsidR="', 'A' * (100 << 20), '"/>']))
    docx(out / 'bomb-deep.docx', iter(['<w:p>' * 200_000, '</w:p>' * 200_000]))
    docx(out / 'bomb-zip.docx', ('<w:p/>' + ' ' * (1 << 20) for _ in range(1024)))


if __name__ == '__main__':
    main()
