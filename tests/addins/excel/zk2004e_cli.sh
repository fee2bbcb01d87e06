#!/bin/sh
# ZK2004E from zkoffice's command line, end to end: openpyxl writes a workbook, the host
# installs the library, the Data bar's button opens the sort dialog, the command line drives
# it, the host saves, and openpyxl reads the result; later starts find the one button again
# and the click loads the add-in.  Exit 77: skipped (no python3-openpyxl).
# Usage: zk2004e_cli.sh ZKOFFICE ZK2004E.so SCRATCH_DIR
Z=$1 LIB=$2
needs="openpyxl"
. "$(dirname "$0")/../../office/prologue.sh"
# The rows of a workbook as Python sees them: values and types, a line each.
rows() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from openpyxl import load_workbook
for r in load_workbook(sys.argv[1]).active.iter_rows():
    print(' | '.join('%s:%s:%s' % (c.value, c.data_type, c.number_format) for c in r))
PY
}

/usr/bin/python3 - <<'PY'
import datetime
from openpyxl import Workbook
wb = Workbook(); ws = wb.active
ws.append(['ስም', 'ቁጥር', 'ማስታወሻ'])
ws.append(['ሰላም', 7, 'ሀ'])
ws.append(['ሐሳብ', 3, True])
ws.append(['007', 5, '#N/A'])
ws.append([datetime.date(2024, 1, 2), 1, 'ለ'])
ws.append(['ሀብት', 6, '=1+1'])
ws.append([None, 2, 'b'])
ws.append(['abc', 4, 12])
ws['A4'].number_format = '@'
wb.save('in.xlsx')
PY
rows in.xlsx >in.txt

# Install, click, the dialog: header row, Amharic, ascending by column A.
"$Z" excel in.xlsx --registry reg.reg --install "$LIB" --select A1:C8 --button "Sort (Zanvik)" --show frmSort \
  --set frmSort.chkHeader=1 --click frmSort.cmdOK --status --save up.xlsx >out1.txt 2>err1.txt || fail "first run: $(cat err1.txt)"
[ ! -s err1.txt ] || fail "first run said: $(cat err1.txt)"
grep -q 'combo box cboSortField: "A" (item 0) of \["A", "B", "C"\]' out1.txt || fail "dialog: $(cat out1.txt)"
grep -q 'check box chkUnicode: "Unicode Font" \[x\]' out1.txt || fail "Unicode guess: $(cat out1.txt)"
[ "$(grep '^status:' out1.txt)" = "status: Sorting...Please wait      
status: " ] || fail "status: $(grep status out1.txt)"
rows up.xlsx >up.txt
# Each row as it was, in the new order: the date, the Ethiopic texts, the other texts, the blank.
expect() { for n in "$@"; do sed -n "${n}p" in.txt; done; }
expect 1 5 3 6 2 4 8 7 >want.txt
cmp -s up.txt want.txt || fail "ascending: $(diff want.txt up.txt)"

# The next start: the add-in loads when its button is clicked.  Tigrigna, descending, column C.
"$Z" excel up.xlsx --registry reg.reg --addins --select A2:C8 --button "Data:Sort (Zanvik)" \
  --set frmSort.cboSortField=C --set frmSort.chkTig=1 --click frmSort.opDes --click frmSort.cmdOK --save down.xlsx \
  >out2.txt 2>err2.txt || fail "second run: $(cat err2.txt)"
grep -q '^pParlex.ExcelAddIn: Sort Data (Geez), LoadBehavior 9$' out2.txt || fail "LoadBehavior: $(cat out2.txt)"
rows down.xlsx >down.txt
# Column C descending: the error, the boolean, texts (the Latin one first, then ለ, ሀ), the number; the
# formula (no value yet) with the blanks at the end.
expect 1 4 3 7 5 2 8 6 >want.txt
cmp -s down.txt want.txt || fail "descending: $(diff want.txt down.txt)"

# Cancel changes nothing; so does closing the dialog by acting elsewhere.  A run that changes no
# setting leaves the settings file as it was: not written again.
settings() { ls -i reg.reg; cksum <reg.reg; }
settings >settings-before.txt
"$Z" excel in.xlsx --registry reg.reg --select A1:C8 --button "Sort (Zanvik)" --click frmSort.opDes --click frmSort.cmdCancel \
  --button "Sort (Zanvik)" --click frmSort.opDes --status --save same.xlsx >out3.txt 2>err3.txt || fail "cancel: $(cat err3.txt)"
rows same.xlsx >same.txt
cmp -s same.txt in.txt || fail "cancel changed: $(diff in.txt same.txt)"
grep -q '^status:' out3.txt && fail "cancel sorted: $(cat out3.txt)"
settings | cmp -s settings-before.txt - || fail "a run that changed no setting wrote the settings file"

# However often it connects, the Data bar has one Sort button.
"$Z" excel --registry reg.reg --connect pParlex.ExcelAddIn --remove pParlex.ExcelAddIn --install "$LIB" --buttons \
  >out4.txt 2>err4.txt || fail "connections: $(cat err4.txt)"
[ "$(grep -c '^Data: "Sort (Zanvik)" tag Sort action !<pParlex.ExcelAddIn>$' out4.txt)" = 1 ] || fail "buttons: $(cat out4.txt)"
echo "zk2004e: all cases passed"
