# The start of each end-to-end script of the office host, sourced before anything else: stop at
# the first command that fails; the scratch folder (the script's third argument) made afresh
# and entered, the programs' settings kept in it; the test skipped (exit 77) when python3 lacks
# a module the script writes or reads its files with, named in `needs` ("docx, openpyxl").
# fail MESSAGE: a check failed; the script ends.
set -eu
D=$3
rm -rf "$D"
mkdir -p "$D"
cd "$D"
XDG_CONFIG_HOME=$D/config
export XDG_CONFIG_HOME
/usr/bin/python3 -c "import $needs" 2>/dev/null || exit 77
fail() { echo "FAIL: $*"; exit 1; }
