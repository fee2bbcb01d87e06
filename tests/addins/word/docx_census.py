#!/usr/bin/python3
# Reads a .docx file as another tool does (python-docx for the text, the package's XML for the
# elements) and prints its element counts or its body's text:
#   docx_census.py counts FILE: drawing=N footnoteReference=N ... fields=balanced|UNBALANCED(...)
#   docx_census.py text FILE:   a line for each body paragraph, "P: " and its text (tabs as \t),
#                               and for each table row, "T<t>,<r>: " and its cells' texts
#                               separated by " | "
#   docx_census.py marks FILE:  a line for each paragraph of the body, tables' included, in
#                               order: its text with the counted elements and field characters
#                               where they stand, as {name} (a tracked deletion as {del})
# Fields are balanced when every begin has its separate (at most one) and end, in order, and
# nesting closes.
import sys
import zipfile

from docx import Document
from lxml import etree

W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
COUNTED = ['drawing', 'footnoteReference', 'commentReference', 'bookmarkStart', 'bookmarkEnd',
           'commentRangeStart', 'commentRangeEnd', 'del', 'delText', 'instrText', 'proofErr', 'vMerge']


def fields(root):
    depth = []
    for f in root.iter(W + 'fldChar'):
        kind = f.get(W + 'fldCharType')
        if kind == 'begin':
            depth.append('begin')
        elif kind == 'separate':
            if not depth or depth[-1] != 'begin':
                return 'UNBALANCED(separate)'
            depth[-1] = 'separate'
        elif kind == 'end':
            if not depth:
                return 'UNBALANCED(end)'
            depth.pop()
    return 'balanced' if not depth else 'UNBALANCED(open %d)' % len(depth)


def text(p):
    # The text of the paragraph's runs, those in hyperlinks and fields included.
    out = []
    for r in p._p.iter(W + 'r'):
        if r.getparent().tag == W + 'del':
            continue
        for c in r:
            if c.tag == W + 't':
                out.append(c.text or '')
            elif c.tag == W + 'tab':
                out.append('\t')
    return ''.join(out).replace('\t', '\\t')


def marks(p):
    out = []
    for e in p.iter():
        if not isinstance(e.tag, str) or any(a.tag == W + 'del' for a in e.iterancestors()):
            continue
        tag = e.tag.replace(W, '')
        if tag == 't':
            out.append((e.text or '').replace('\t', '\\t'))
        elif tag == 'tab' and e.getparent().tag == W + 'r':
            out.append('\\t')
        elif tag == 'fldChar':
            out.append('{%s}' % e.get(W + 'fldCharType'))
        elif tag in COUNTED and tag not in ('delText', 'vMerge'):
            out.append('{%s}' % tag)
    return ''.join(out)


what, name = sys.argv[1], sys.argv[2]
if what == 'marks':
    with zipfile.ZipFile(name) as z:
        root = etree.fromstring(z.read('word/document.xml'))
    for p in root.iter(W + 'p'):
        print(marks(p))
elif what == 'counts':
    with zipfile.ZipFile(name) as z:
        root = etree.fromstring(z.read('word/document.xml'))
    counts = ' '.join('%s=%d' % (c, sum(1 for _ in root.iter(W + c))) for c in COUNTED)
    fld = sum(1 for _ in root.iter(W + 'fldChar'))
    print('%s fldChar=%d fields=%s' % (counts, fld, fields(root)))
else:
    d = Document(name)
    for p in d.paragraphs:
        print('P: ' + text(p))
    for ti, t in enumerate(d.tables):
        for ri, row in enumerate(t.rows):
            print('T%d,%d: %s' % (ti + 1, ri + 1, ' | '.join(text(c.paragraphs[0]) for c in row.cells)))
