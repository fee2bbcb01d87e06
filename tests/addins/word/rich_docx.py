#!/usr/bin/python3
# Writes a document that real users have: python-docx builds it, and the elements python-docx
# cannot write are added as Word writes them (a picture directly after a word, a footnote and a
# comment after a word, a bookmark and a comment range around a word, a tracked deletion inside
# a word, a HYPERLINK field whose result is a word, proofing marks, a tab inside a text element,
# a table with vertically merged cells).
#
# Usage: rich_docx.py legacy|unicode OUT.docx
#   legacy:  the Ethiopic words in the bytes of the legacy font "ZK2000 Main" (read as
#            Windows-1252), in that font;
#   unicode: the same words as Unicode text in the font "Zanvik Unicode".
import io
import struct
import sys
import zlib

from docx import Document
from docx.opc.constants import RELATIONSHIP_TYPE as RT
from docx.opc.packuri import PackURI
from docx.opc.part import Part
from docx.oxml import parse_xml
from docx.oxml.ns import qn

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
NS = 'xmlns:w="%s"' % W

mode, out = sys.argv[1], sys.argv[2]
legacy = mode == 'legacy'
FONT = 'ZK2000 Main' if legacy else 'Zanvik Unicode'
# The words, Unicode and in the legacy font's bytes.
WORDS = {
    'salam': ('ሰላም', 's\xa7M'),
    'lehulum': ('ለሁሉም', 'lh\xf9l\xf9M'),
    'bet': ('ቤት', 'b\xa4T'),
    'hager': ('ሀገር', 'hgR'),
    'ger': ('ገር', 'gR'),
}


def word(name):
    u, l = WORDS[name]
    return l if legacy else u


def png():
    """A 1x1 PNG image."""
    def chunk(kind, data):
        c = kind + data
        return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c) & 0xffffffff)
    raw = b'\x00\xff\x00\x00'
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def run_xml(text, extra=''):
    rpr = '<w:rPr><w:rFonts w:ascii="%s" w:hAnsi="%s"/></w:rPr>' % (FONT, FONT)
    esc = text.replace('&', '&amp;').replace('<', '&lt;')
    return '<w:r %s>%s<w:t xml:space="preserve">%s</w:t>%s</w:r>' % (NS, rpr, esc, extra)


def el(xml):
    return parse_xml(xml)


def fonted(p, text):
    r = p.add_run(text)
    r.font.name = FONT
    return r


d = Document()
body = d.element.body

# 1. A picture directly after a word (in the word's own run), then a word.
p = d.add_paragraph()
r = fonted(p, word('salam'))
r.add_picture(io.BytesIO(png()))
fonted(p, ' ' + word('lehulum'))

# 2. A footnote reference after a word, a comment range around a word and its reference after it.
p = d.add_paragraph()
fonted(p, word('bet'))
p._p.append(el('<w:r %s><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr>'
               '<w:footnoteReference w:id="1"/></w:r>' % NS))
fonted(p, ' ')
p._p.append(el('<w:commentRangeStart %s w:id="0"/>' % NS))
fonted(p, word('hager'))
p._p.append(el('<w:commentRangeEnd %s w:id="0"/>' % NS))
p._p.append(el('<w:r %s><w:commentReference w:id="0"/></w:r>' % NS))

def around(start, name, end, then):
    """A paragraph: the word `name` between the elements `start` and `end`, then the word `then`."""
    p = d.add_paragraph()
    p._p.append(el(start))
    fonted(p, word(name))
    p._p.append(el(end))
    fonted(p, ' ' + word(then))


# 3. A bookmark around a word.
around('<w:bookmarkStart %s w:id="5" w:name="greeting"/>' % NS, 'salam', '<w:bookmarkEnd %s w:id="5"/>' % NS, 'bet')

# 4. A tracked deletion inside a word that is converted.
p = d.add_paragraph()
lh = word('lehulum')
half = 3 if legacy else 2
fonted(p, lh[:half])
p._p.append(el('<w:del %s w:id="7" w:author="Reviewer" w:date="2024-01-01T00:00:00Z">'
               '<w:r><w:rPr><w:rFonts w:ascii="%s" w:hAnsi="%s"/></w:rPr><w:delText>%s</w:delText></w:r></w:del>'
               % (NS, FONT, FONT, word('ger'))))
fonted(p, lh[half:])
fonted(p, ' ' + word('ger'))

# 5. A HYPERLINK field whose result is a word, between two words.
p = d.add_paragraph()
fonted(p, word('hager') + ' ')
for x in ['<w:r %s><w:fldChar w:fldCharType="begin"/></w:r>' % NS,
          '<w:r %s><w:instrText xml:space="preserve"> HYPERLINK "http://example.com/" </w:instrText></w:r>' % NS,
          '<w:r %s><w:fldChar w:fldCharType="separate"/></w:r>' % NS]:
    p._p.append(el(x))
p._p.append(el(run_xml(word('bet'))))
p._p.append(el('<w:r %s><w:fldChar w:fldCharType="end"/></w:r>' % NS))
fonted(p, ' ' + word('salam'))

# 6. Proofing marks around a word.
around('<w:proofErr %s w:type="spellStart"/>' % NS, 'bet', '<w:proofErr %s w:type="spellEnd"/>' % NS, 'salam')

# 7. A tab inside a text element (valid XML that some writers produce).
p = d.add_paragraph()
p._p.append(el(run_xml(word('salam') + '\t' + word('bet'))))

# A table of three rows with a picture after a word in a cell, and a table whose first column
# has vertically merged cells.
t = d.add_table(rows=3, cols=2)
for i, (a, b) in enumerate([('salam', 'bet'), ('hager', 'salam'), ('bet', 'lehulum')]):
    fonted(t.cell(i, 0).paragraphs[0], word(a))
    fonted(t.cell(i, 1).paragraphs[0], word(b))
t.cell(1, 1).paragraphs[0].runs[0].add_picture(io.BytesIO(png()))
d.add_paragraph()
m = d.add_table(rows=3, cols=2)
for i, (a, b) in enumerate([('salam', 'bet'), ('', 'hager'), ('bet', 'ger')]):
    if a:
        fonted(m.cell(i, 0).paragraphs[0], word(a))
    fonted(m.cell(i, 1).paragraphs[0], word(b))
for i, v in [(0, 'restart'), (1, None)]:
    tcPr = m.cell(i, 0)._tc.get_or_add_tcPr()
    vm = tcPr.makeelement(qn('w:vMerge'), {qn('w:val'): v} if v else {})
    tcPr.append(vm)
fonted(d.add_paragraph(), word('ger'))

# The parts python-docx does not write: the footnotes and the comments.
part = d.part


def add_part(name, content_type, rel, xml):
    pt = Part(PackURI(name), content_type, xml.encode('utf-8'), part.package)
    part.relate_to(pt, rel)


add_part('/word/footnotes.xml', 'application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml',
         RT.FOOTNOTES,
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:footnotes %s>'
         '<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
         '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>'
         '<w:footnote w:id="1"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> A note.</w:t></w:r></w:p></w:footnote>'
         '</w:footnotes>' % NS)
add_part('/word/comments.xml', 'application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml',
         RT.COMMENTS,
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:comments %s>'
         '<w:comment w:id="0" w:author="Reviewer" w:date="2024-01-01T00:00:00Z" w:initials="R">'
         '<w:p><w:r><w:annotationRef/></w:r><w:r><w:t>A comment.</w:t></w:r></w:p></w:comment></w:comments>' % NS)
d.save(out)
