# The start of each end-to-end script of zk2009 (ZK2009 SCRATCH_DIR), sourced before anything
# else: stop at the first command that fails; Z is the program; the scratch folder D made afresh
# and entered.
# fail MESSAGE: a check failed; the script ends.
set -eu
Z=$1 D=$2
rm -rf "$D"
mkdir -p "$D"
cd "$D"
fail() { echo "FAIL: $*"; exit 1; }
