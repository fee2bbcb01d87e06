#!/bin/sh
# zk2009 with settings files and environments left by others: a layout number it does not
# know, a character beyond U+FFFF in a key script, a drag that goes on and on, comments in
# the settings file, and no place for the settings file at all.
. "$(dirname "$0")/../zk2009/prologue.sh"
header='Windows Registry Editor Version 5.00'

# A stored "KBType" outside 0 to 5 counts as the default layout (Zanvik phonetic).
for kb in 7 -5 99999; do
  printf '%s\n\n[HKEY_CURRENT_USER\\Software\\VELKOR\\ZK2009]\n"KBType"="%s"\n' "$header" $kb >kb.reg
  "$Z" --registry kb.reg --state >out.txt 2>err.txt || fail "KBType $kb: $(cat err.txt)"
  grep -q "^layout: 4 Zanvik (Phonetic)" out.txt || fail "KBType $kb: $(grep layout out.txt)"
done

# {😀} in a key script types the character (its two UTF-16 halves).
"$Z" --registry k.reg --layout 4 --geez --hex --keys 'x{😀}{😀}' >out.txt 2>err.txt || fail "{😀}: $(cat err.txt)"
grep -q 'D83D DE00 D83D DE00$' out.txt || fail "{😀} typed $(cat out.txt)"

# 15,000 drags of 9999 pixels: the position stops at its limit instead of overflowing.
args=$(printf ' --drag frmZKU.cbResize=9999,9999%.0s' $(seq 15000))
# shellcheck disable=SC2086
"$Z" --registry drag.reg $args --state >out.txt 2>err.txt || fail "drag: $(cat err.txt)"
grep -q "^toolbar: visible at left 1500000000, top 1500000000 twips" out.txt || fail "drag: $(grep toolbar out.txt)"
# Back from the limit: three drags of -9999 in the same run.
# shellcheck disable=SC2086
"$Z" --registry drag.reg $args --drag frmZKU.cbResize=-9999,-9999 --drag frmZKU.cbResize=-9999,-9999 \
  --drag frmZKU.cbResize=-9999,-9999 --state >out.txt 2>err.txt || fail "drag back: $(cat err.txt)"
grep -q "^toolbar: visible at left 1499550045, top 1499550045 twips" out.txt || fail "drag back: $(grep toolbar out.txt)"

# Comments written into the settings file by hand survive the program's writes.
printf '; my settings, do not lose\n%s\n\n; the toolbar\n[HKEY_CURRENT_USER\\Software\\VELKOR\\ZK2009]\n; layout by hand\n"KBType"="2"\n; end\n' \
  "$header" >c.reg
"$Z" --registry c.reg --layout 5 --state >/dev/null 2>err.txt || fail "comments: $(cat err.txt)"
grep -q '"KBType"="5"' c.reg || fail "the layout was not written: $(cat c.reg)"
for c in '; my settings, do not lose' '; the toolbar' '; layout by hand' '; end'; do
  grep -qx "$c" c.reg || fail "comment \"$c\" lost: $(cat c.reg)"
done
[ "$(grep -c '^;' c.reg)" = 4 ] || fail "comments doubled: $(cat c.reg)"

# The settings file's place: a relative XDG_CONFIG_HOME is ignored; without HOME there is none
# (never the working folder).
mkdir -p home rel
HOME="$D/home" XDG_CONFIG_HOME=rel "$Z" --layout 3 --state >/dev/null 2>err.txt || fail "relative XDG: $(cat err.txt)"
[ -f home/.config/zanvik/registry.reg ] || fail "not in HOME/.config: $(find . -name registry.reg)"
[ -e rel/zanvik ] && fail "a relative XDG_CONFIG_HOME was used"
env -u HOME -u XDG_CONFIG_HOME "$Z" --state >out.txt 2>err.txt && fail "ran without HOME"
grep -q "HOME is not set" err.txt || fail "no HOME: $(cat err.txt)"
[ -e zanvik ] || [ -e .config ] && fail "the working folder was used"
echo "hostile settings passed"
