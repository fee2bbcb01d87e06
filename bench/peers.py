#!/usr/bin/python3
"""The office host against other tools on the same files, in one run.

Makes documents of N words (paragraphs of ten) and workbooks of N rows (an Ethiopic word and a
number) for each size, then times, each as a process of its own under /usr/bin/time -v:

  docx open+save   zkoffice word, python-docx, LibreOffice headless (--convert-to docx)
  docx replace     every occurrence of a whole word (one in ten of the words) replaced and
                   saved: zkoffice with the find add-in's Replace All, python-docx rewriting
                   each run's text
  docx convert     Convert Text keeping the formatting, legacy font to Unicode, on a document
                   of words drawn from 20,000 by Zipf's law, converted to the legacy font
                   first: zkoffice with the Word
                   add-in, python-docx mapping each run's words through the same pairs of
                   words (read from the two documents before any timing) and setting its font
  xlsx open+save   zkoffice excel, openpyxl, LibreOffice headless (--convert-to xlsx)
  xlsx sort        zkoffice excel with the sort add-in (column A, Amharic order), openpyxl
                   sorting the rows by ICU's Amharic collation keys (PyICU; by code points
                   when PyICU is missing), LibreOffice Calc sorting A1:B<rows> by column A
                   in its Amharic collation inside one soffice process (bench/lo_sort.py,
                   through UNO): one row for the whole process, one for its load + sort +
                   store alone ("libreoffice in-process", timed in the session, with
                   soffice.bin's peak memory during that work)

The tools take turns within each repetition (the first of the turn moves on each time), and
the report gives each one's median wall time, its ratio to zkoffice's (above 1: zkoffice is
faster) and its median peak memory.  LibreOffice gets a new profile folder for every call.

  bench/peers.py --build build --sizes 1000,10000,100000 --repeat 3

Needs /usr/bin/time (Debian: time), python3-docx and python3-openpyxl; python3-icu for the
Amharic keys of openpyxl's sort; LibreOffice (libreoffice-writer-nogui, libreoffice-calc-nogui)
for its rows, and python3-uno for its sort (apt-get install python3-uno; without it that row is
left out with a line saying so).
"""
import argparse
import atexit
import itertools
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import uuid

PYTHON = "/usr/bin/python3"
LO_SORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lo_sort.py")

DOCX_SAVE = "import docx, sys; docx.Document(sys.argv[1]).save(sys.argv[2])"
DOCX_REPLACE = r"""
import docx, re, sys
whole = re.compile(r'(?<![^\s])(?:ሰላም|ሠላም)(?![^\s])')
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    for r in p.runs:
        if 'ላም' in r.text:
            r.text = whole.sub('ደህና', r.text)
d.save(sys.argv[2])
"""
DOCX_CONVERT = r"""
import docx, json, sys
pairs = json.load(open(sys.argv[3], encoding='utf-8'))
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    for r in p.runs:
        if r.font.name == 'ZK2000 Main':
            r.text = ' '.join(pairs.get(w, w) for w in r.text.split(' '))
            r.font.name = 'Zanvik Unicode'
d.save(sys.argv[2])
"""
REPLACED = "ሰላም"
XLSX_SAVE = "import openpyxl, sys; openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])"
XLSX_SORT = r"""
import openpyxl, sys
try:
    import icu
    collator = icu.Collator.createInstance(icu.Locale('am'))
    key = lambda row: collator.getSortKey(row[0] if isinstance(row[0], str) else '')
except ImportError:
    key = lambda row: row[0] if isinstance(row[0], str) else ''
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
rows = sorted((list(r) for r in ws.iter_rows(values_only=True)), key=key)
for i, row in enumerate(rows, start=1):
    for j, value in enumerate(row, start=1):
        ws.cell(row=i, column=j, value=value)
wb.save(sys.argv[2])
"""

# Syllables of the Ethiopic block for the words: consonant rows 0x1200-0x1357, seven orders.
def words(count):
    state = 2009
    out = []
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        length = 2 + state % 4
        w = []
        for _ in range(length):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            w.append(chr(0x1200 + (state >> 8) % 0x158))
        out.append("".join(w))
    return out


def make_docx(path, count, every=0, vocabulary=0):
    """Paragraphs of ten words; with `every`, each every-th word is REPLACED; with `vocabulary`,
    the words are drawn from that many by Zipf's law (as a text repeats its words)."""
    import docx
    import random
    d = docx.Document()
    if vocabulary:
        ws = random.Random(42).choices(words(vocabulary), cum_weights=list(itertools.accumulate(
            1.0 / (i + 1) for i in range(vocabulary))), k=count)
    else:
        ws = words(count)
    if every:
        ws[every - 1::every] = [REPLACED] * len(ws[every - 1::every])
    for i in range(0, count, 10):
        d.add_paragraph(" ".join(ws[i:i + 10]))
    d.save(path)


def make_xlsx(path, count):
    import openpyxl
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet()
    for i, w in enumerate(words(count)):
        ws.append([w, i])
    wb.save(path)


def timed(cmd, cwd):
    """Wall seconds, peak resident KiB and standard output of one run; raises when the command fails."""
    # In a process group of its own, so that when this script is stopped the whole run (the tool
    # and what it started) is told to end, and ends its own way (lo_sort.py ends its soffice).
    proc = subprocess.Popen(["/usr/bin/time", "-v"] + cmd, cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        stdout, stderr = proc.communicate()
    except BaseException:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait()
        raise
    if proc.returncode != 0:
        raise RuntimeError("failed (%d): %s\n%s" % (proc.returncode, " ".join(cmd), stderr[-2000:]))
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", stderr)
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", stderr)
    hours = int(wall.group(1) or 0)
    seconds = hours * 3600 + int(wall.group(2)) * 60 + float(wall.group(3))
    return seconds, int(rss.group(1)), stdout


def libreoffice(src, fmt, outdir):
    """The command, its private profile folder and the file it writes."""
    profile = "file:///tmp/lo-%s" % uuid.uuid4().hex
    written = os.path.join(outdir, os.path.splitext(os.path.basename(src))[0] + "." + fmt)
    return (["soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to", fmt,
             "--outdir", outdir, src], profile[len("file://"):], written)


def libreoffice_sort(src, rows, out, timeout):
    """LibreOffice's sort of the workbook in one soffice process (bench/lo_sort.py)."""
    profile = "/tmp/lo-%s" % uuid.uuid4().hex
    return ([PYTHON, LO_SORT, src, out, str(rows), "--profile", profile, "--timeout", str(timeout)], profile, out)


# What bench/lo_sort.py prints: the work alone, timed inside the soffice process.
IN_PROCESS = re.compile(r"\bwork ([\d.]+) peak-kib (\d+)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0], epilog=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the project's build folder")
    parser.add_argument("--sizes", default="1000,10000,100000")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--skip", default="", help="tools to leave out, e.g. libreoffice")
    parser.add_argument("--measures", default="", help="the measures to take (all when empty), e.g. 'docx convert'")
    parser.add_argument("--lo-timeout", type=float, default=1800,
                        help="seconds LibreOffice's sort may take before its soffice is ended (1800)")
    args = parser.parse_args()
    zkoffice = os.path.abspath(os.path.join(args.build, "apps", "zkoffice"))
    addin = os.path.abspath(os.path.join(args.build, "apps", "ZK2004E.so"))
    word_addins = [os.path.abspath(os.path.join(args.build, "apps", lib)) for lib in ("ZK2004W.so", "ZK2004F.so")]
    skip = set(filter(None, args.skip.split(",")))
    have_lo = shutil.which("soffice") is not None and "libreoffice" not in skip
    chosen = set(filter(None, args.measures.split(",")))
    have_uno = have_lo and subprocess.run([PYTHON, "-c", "import uno"], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).returncode == 0
    if have_lo and not have_uno and (not chosen or "xlsx sort" in chosen):
        print("peers: xlsx sort without LibreOffice: %s lacks python3-uno (apt-get install python3-uno)" % PYTHON,
              file=sys.stderr)
    work = tempfile.mkdtemp(prefix="zk-peers-")
    # The workbooks and documents go on every way out: the end, a failure, SIGTERM or Ctrl-C.
    atexit.register(shutil.rmtree, work, True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("peers: terminated"))
    registry = os.path.join(work, "zk.reg")
    results = {}  # (measure, size, tool) -> [(wall, kib)]

    # The sort add-in registered and loaded once, on a small workbook, before any timing.
    make_xlsx(os.path.join(work, "setup.xlsx"), 4)
    subprocess.run([zkoffice, "excel", os.path.join(work, "setup.xlsx"), "--registry", registry, "--install",
                    addin, "--select", "A1:B4", "--button", "Sort (Zanvik)", "--click", "frmSort.cmdOK",
                    "--save", os.path.join(work, "setup-out.xlsx")], check=True, stdout=subprocess.DEVNULL)
    make_docx(os.path.join(work, "setup.docx"), 10)
    subprocess.run([zkoffice, "word", os.path.join(work, "setup.docx"), "--registry", registry]
                   + [a for lib in word_addins for a in ("--install", lib)], check=True, stdout=subprocess.DEVNULL)
    convert = ["--select", "all", "--button", "Tools:Convert Text (Zanvik)"]

    for size in [int(s) for s in args.sizes.split(",")]:
        docx_in = os.path.join(work, "doc-%d.docx" % size)
        xlsx_in = os.path.join(work, "book-%d.xlsx" % size)
        make_docx(docx_in, size)
        make_xlsx(xlsx_in, size)
        replace_in = os.path.join(work, "replace-%d.docx" % size)
        make_docx(replace_in, size, every=10)
        # The legacy-font document, and the pairs of words the python-docx conversion maps.
        legacy_in = os.path.join(work, "legacy-%d.docx" % size)
        zipf_in = os.path.join(work, "zipf-%d.docx" % size)
        make_docx(zipf_in, size, vocabulary=20000)
        subprocess.run([zkoffice, "word", zipf_in, "--registry", registry] + convert +
                       ["--set", "frmFonts.cboFrom=Unicode", "--set", "frmFonts.cboTO=Zanvik 2000/2002", "--set",
                        "frmFonts.chkFormat=0", "--click", "frmFonts.cmdOK", "--save", legacy_in], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pairs_file = os.path.join(work, "pairs-%d.json" % size)
        import docx
        import json
        pairs = {}
        for a, b in zip(docx.Document(legacy_in).paragraphs, docx.Document(zipf_in).paragraphs):
            pairs.update(zip(a.text.split(" "), b.text.split(" ")))
        with open(pairs_file, "w", encoding="utf-8") as f:
            json.dump(pairs, f, ensure_ascii=False)
        out = os.path.join(work, "out")
        os.makedirs(out, exist_ok=True)
        def saving(name, argv):
            """A measure that writes out/NAME: its command (given the path) and the file to check."""
            path = os.path.join(out, name)
            return lambda: (argv(path), None, path)

        word = lambda path, *steps: [zkoffice, "word", path, "--registry", registry] + list(steps)
        excel = lambda path, *steps: [zkoffice, "excel", path, "--registry", registry] + list(steps)
        measures = {
            "docx open+save": {
                "zkoffice": saving("zk.docx", lambda o: word(docx_in, "--save", o)),
                "python-docx": saving("py.docx", lambda o: [PYTHON, "-c", DOCX_SAVE, docx_in, o]),
            },
            "docx replace": {
                "zkoffice": saving("zk-replaced.docx", lambda o: word(
                    replace_in, "--button", "Find and Replace (Geez)", "--set", "ufFind.tbQuorvel=1",
                    "--set", "ufFind.txtFind=" + REPLACED, "--set", "ufFind.txtReplace=ደህና",
                    "--click", "ufFind.cmdReplaceAll", "--click", "ufFind.cmdClose", "--save", o)),
                "python-docx": saving("py-replaced.docx", lambda o: [PYTHON, "-c", DOCX_REPLACE, replace_in, o]),
            },
            "docx convert": {
                "zkoffice": saving("zk-converted.docx", lambda o: word(
                    legacy_in, *convert, "--set", "frmFonts.cboFrom=Zanvik 2000/2002",
                    "--set", "frmFonts.cboTO=Unicode", "--set", "frmFonts.chkFormat=1",
                    "--click", "frmFonts.cmdOK", "--save", o)),
                "python-docx": saving("py-converted.docx",
                                      lambda o: [PYTHON, "-c", DOCX_CONVERT, legacy_in, o, pairs_file]),
            },
            "xlsx open+save": {
                "zkoffice": saving("zk.xlsx", lambda o: excel(xlsx_in, "--save", o)),
                "openpyxl": saving("py.xlsx", lambda o: [PYTHON, "-c", XLSX_SAVE, xlsx_in, o]),
            },
            "xlsx sort": {
                "zkoffice": saving("zk-sorted.xlsx", lambda o: excel(
                    xlsx_in, "--select", "A1:B%d" % size, "--button", "Sort (Zanvik)",
                    "--click", "frmSort.cmdOK", "--save", o)),
                "openpyxl+icu": saving("py-sorted.xlsx", lambda o: [PYTHON, "-c", XLSX_SORT, xlsx_in, o]),
            },
        }
        if have_lo:
            measures["docx open+save"]["libreoffice"] = lambda: libreoffice(docx_in, "docx", os.path.join(out, "lo"))
            measures["xlsx open+save"]["libreoffice"] = lambda: libreoffice(xlsx_in, "xlsx", os.path.join(out, "lo"))
        if have_uno:
            measures["xlsx sort"]["libreoffice"] = lambda: libreoffice_sort(
                xlsx_in, size, os.path.join(out, "lo-sorted.xlsx"), args.lo_timeout)
        for rep in range(args.repeat):
            for measure, tools in measures.items():
                if chosen and measure not in chosen:
                    continue
                names = [t for t in tools if t not in skip]
                shift = rep % len(names)
                for tool in names[shift:] + names[:shift]:
                    cmd, profile, written = tools[tool]()
                    if os.path.exists(written):
                        os.remove(written)
                    try:
                        wall, kib, stdout = timed(cmd, work)
                        if not os.path.exists(written):
                            raise RuntimeError("%s wrote no %s" % (tool, written))
                        results.setdefault((measure, size, tool), []).append((wall, kib))
                        inside = IN_PROCESS.search(stdout)
                        if inside:
                            results.setdefault((measure, size, tool + " in-process"), []).append(
                                (float(inside.group(1)), int(inside.group(2))))
                    finally:
                        if profile:
                            shutil.rmtree(profile, ignore_errors=True)
            print("size %d: repetition %d done (load average %.2f %.2f %.2f)" % ((size, rep + 1) + os.getloadavg()),
                  file=sys.stderr)

    print("| measure | size | tool | median s | ratio to zkoffice | peak MiB |")
    print("|---|---|---|---|---|---|")
    for (measure, size, tool), runs in results.items():
        wall = statistics.median(r[0] for r in runs)
        mib = statistics.median(r[1] for r in runs) / 1024
        base = statistics.median(r[0] for r in results[(measure, size, "zkoffice")])
        ratio = wall / base if base > 0 else float("nan")
        print("| %s | %d | %s | %.3f | %.2f | %.0f |" % (measure, size, tool, wall, ratio, mib))


if __name__ == "__main__":
    main()
