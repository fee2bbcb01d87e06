#!/usr/bin/python3
"""LibreOffice Calc's own sort of a workbook, timed inside one soffice process.

Starts soffice headless with a private profile, listening on a local pipe only, and through UNO
loads IN, sorts the rows of A1:B<ROWS> of the first sheet by column A ascending, no header row,
in ICU's Amharic collation (the order the peers' openpyxl sort uses), stores the workbook as
.xlsx at OUT, closes it and ends soffice.  Prints one line on standard output:

  load 1.234 sort 0.567 store 2.345 work 4.146 peak-kib 123456

work is load + sort + store, timed around those three calls (they run in soffice; the client
only waits), and peak-kib is soffice.bin's peak resident memory during them (its high-water
mark is reset just before the load; the peak of its whole life when the kernel refuses that).
The time and memory of the whole process, soffice's start and end included, are what
/usr/bin/time -v reports around this script.  soffice and everything it started are ended on
every way out: success, failure, --timeout, SIGTERM or SIGINT.  Needs python3-uno.

  bench/lo_sort.py IN.xlsx OUT.xlsx ROWS [--timeout SECONDS] [--profile DIR]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import uuid

import uno
from com.sun.star.connection import NoConnectException

XLSX_FILTER = "Calc MS Excel 2007 XML"


def prop(name, value):
    p = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
    p.Name, p.Value = name, value
    return p


def processes():
    """(pid, parent pid, process group) of every process, from /proc."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    stat = f.read()
            except OSError:
                continue  # ended meanwhile
            fields = stat[stat.rindex(")") + 2:].split()
            yield int(entry), int(fields[1]), int(fields[2])


def descendants(root):
    """Process ids of root's children, grandchildren and so on."""
    children = {}
    for pid, ppid, _ in processes():
        children.setdefault(ppid, []).append(pid)
    found, todo = [], [root]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def group_members(group):
    return [pid for pid, _, pgrp in processes() if pgrp == group]


def office_pid(root):
    """The soffice.bin process among root and its descendants, or None."""
    for pid in [root] + descendants(root):
        try:
            with open("/proc/%d/comm" % pid) as f:
                if f.read().strip() == "soffice.bin":
                    return pid
        except OSError:
            continue
    return None


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM for process %d" % pid)


def reset_peak(pid):
    """Resets the process's high-water mark of resident memory; False when refused."""
    try:
        with open("/proc/%d/clear_refs" % pid, "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


def connect(proc, pipe, deadline):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            if proc.poll() is not None:
                raise RuntimeError("soffice ended (status %d) before it accepted a connection" % proc.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError("soffice accepted no connection in time")
            time.sleep(0.1)


def sort_descriptor():
    field = uno.createUnoStruct("com.sun.star.table.TableSortField")
    field.Field = 0
    field.IsAscending = True
    field.IsCaseSensitive = False
    field.FieldType = uno.Enum("com.sun.star.table.TableSortFieldType", "AUTOMATIC")
    field.CollatorLocale = uno.createUnoStruct("com.sun.star.lang.Locale", "am", "ET", "")
    field.CollatorAlgorithm = ""
    return (prop("SortFields", uno.Any("[]com.sun.star.table.TableSortField", (field,))),
            prop("ContainsHeader", False), prop("IsSortColumns", False), prop("BindFormatsToContent", True))


def run(args, profile):
    pipe = "zk-lo-sort-" + uuid.uuid4().hex
    deadline = time.monotonic() + args.timeout
    proc = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), "--headless", "--invisible",
         "--norestore", "--nologo", "--nodefault", "--nolockcheck",
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, start_new_session=True)
    timed_out = threading.Event()

    def end_group(sig):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            pass

    def on_timeout():
        timed_out.set()
        end_group(signal.SIGKILL)

    watchdog = threading.Timer(args.timeout, on_timeout)
    watchdog.daemon = True
    watchdog.start()
    desktop = None
    try:
        ctx = connect(proc, pipe, deadline)
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        office = office_pid(proc.pid)
        if office is None:
            raise RuntimeError("no soffice.bin process under soffice (%d)" % proc.pid)
        reset = reset_peak(office)

        t0 = time.perf_counter()
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(args.input)), "_blank", 0,
                                           (prop("Hidden", True),))
        if doc is None:
            raise RuntimeError("LibreOffice could not open %s" % args.input)
        t1 = time.perf_counter()
        doc.Sheets.getByIndex(0).getCellRangeByName("A1:B%d" % args.rows).sort(sort_descriptor())
        t2 = time.perf_counter()
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(args.output)),
                       (prop("FilterName", XLSX_FILTER), prop("Overwrite", True)))
        t3 = time.perf_counter()
        peak = peak_kib(office)
        doc.close(True)
        print("load %.3f sort %.3f store %.3f work %.3f peak-kib %d" % (t1 - t0, t2 - t1, t3 - t2, t3 - t0, peak))
        if not reset:
            print("lo_sort: the kernel refused to reset soffice.bin's peak memory; peak-kib is its whole life's",
                  file=sys.stderr)
    except Exception as e:
        if timed_out.is_set():
            raise RuntimeError("LibreOffice took longer than %g s; soffice ended" % args.timeout) from None
        raise RuntimeError("LibreOffice failed: %s" % e) from e
    finally:
        watchdog.cancel()
        ended = False
        if desktop is not None and proc.poll() is None:
            try:
                # A document left open (a failure or a signal midway) would keep soffice from ending.
                documents = desktop.Components.createEnumeration()
                while documents.hasMoreElements():
                    documents.nextElement().close(True)
                ended = desktop.terminate()
            except Exception:
                ended = True  # the bridge went down with soffice
        try:
            proc.wait(timeout=30 if ended else 0)
        except subprocess.TimeoutExpired:
            end_group(signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                end_group(signal.SIGKILL)
                proc.wait()
        # Helpers soffice started in its group and did not wait for.
        if group_members(proc.pid):
            end_group(signal.SIGKILL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("rows", type=int, help="rows of the range A1:B<ROWS> that is sorted")
    parser.add_argument("--timeout", type=float, default=1800, help="seconds before soffice is ended (1800)")
    parser.add_argument("--profile", help="the profile folder to use (made and removed); a new one when left out")
    args = parser.parse_args()
    if args.rows < 1:
        parser.error("ROWS must be at least 1")
    # SIGTERM and SIGINT go through the cleanup below like any other failure.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("lo_sort: terminated"))
    profile = args.profile or tempfile.mkdtemp(prefix="zk-lo-sort-")
    try:
        run(args, profile)
    except RuntimeError as e:
        sys.exit("lo_sort: %s" % e)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
