#!/usr/bin/env bash
# varilexe-web-bases in a root of its own: the list it serves holds the package's sample
# bases in their order, less the hidden ones, then the school's .VLX files, a school's
# base taking the place of the sample of the same name; the served folder holds those
# files, readable by the web server, and nothing else (no link, which could name any
# file of the server).
#   web_bases_test.sh path/to/varilexe-web-bases
set -euo pipefail
command=${1:?usage: web_bases_test.sh COMMAND}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
samples=$root/usr/share/varilexe-web/bases school=$root/etc/varilexe-web/bases served=$root/var/lib/varilexe-web/bases
mkdir -p "$samples" "$school"
for base in LECON ECOLE VILLE REPAS; do
  echo "sample $base" >"$samples/$base.VLX"
  echo "$base.VLX" >>"$samples/index.txt"
done
failures=0
check() {  # what, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
run() { "$command" --root "$root" 2>"$root/messages"; }
listed() { tr '\n' ' ' <"$served/index.txt"; }
present() { (cd "$served" && ls -A | LC_ALL=C sort | tr '\n' ' '); }

run
check "the samples alone, in the package's order" "LECON.VLX ECOLE.VLX VILLE.VLX REPAS.VLX " "$(listed)"

echo "the school's" >"$school/ma base.vlx"
echo "the school's ecole" >"$school/ecole.VLX"
chmod 0600 "$school/ecole.VLX"
echo notes >"$school/notes.txt"
echo hidden >"$school/.brouillon.VLX"
echo odd >"$school/a\\b.VLX"
echo secret >"$root/secret"
ln -s "$root/secret" "$school/LIEN.VLX"
printf '# masquées\n  ville  \nrepas.vlx\n\n' >"$root/etc/varilexe-web/hidden-bases"
run
check "samples less hidden and replaced, then the school's, sorted" "LECON.VLX ecole.VLX ma base.vlx " "$(listed)"
check "the served folder holds the listed bases and the list" "LECON.VLX ecole.VLX index.txt ma base.vlx " "$(present)"
check "the school's base replaces the sample" "the school's ecole" "$(cat "$served/ecole.VLX")"
check "a copy the web server can read" "644" "$(stat -c %a "$served/ecole.VLX")"
for refused in 'a\b.VLX' LIEN.VLX; do
  grep -qF "« $refused »" "$root/messages" || { echo "FAIL: no word about $refused"; cat "$root/messages"; failures=$((failures + 1)); }
done

rm "$school/ecole.VLX" "$root/etc/varilexe-web/hidden-bases"
run
check "a base taken away, the samples back" "LECON.VLX ECOLE.VLX VILLE.VLX REPAS.VLX ma base.vlx " "$(listed)"
check "nothing left over in the served folder" "ECOLE.VLX LECON.VLX REPAS.VLX VILLE.VLX index.txt ma base.vlx " "$(present)"
check "the sample, not the school's copy" "sample ECOLE" "$(cat "$served/ECOLE.VLX")"

status=0
"$command" --force 2>/dev/null || status=$?
check "an unknown argument" 2 "$status"

[ "$failures" -eq 0 ] && echo "web_bases_test: all checks passed"
exit "$((failures > 0))"
