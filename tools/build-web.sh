#!/usr/bin/env bash
# Builds the browser edition and writes its site into DIR (default build-web/site): the
# page, its modules and style (every .html, .js and .css of web/), the program (program.js, program.wasm), the logo, the
# sample bases in bases/ with their list bases/index.txt, and the font cut down to the
# glyphs of code page 437, with its licence. The site is static files that work from any
# path of any web server; it fetches nothing from elsewhere.
#
# A school adds a base by copying its .VLX file into bases/ and its name into
# bases/index.txt: no rebuild (the varilexe-web package keeps them in /etc/varilexe-web/bases
# instead, and its varilexe-web-bases writes the bases/ that the web servers serve).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$root/build-web/site}
# Where the build's own files go (VARILEXE_WEB_BUILD_DIR, default build-web/).
work=${VARILEXE_WEB_BUILD_DIR:-$root/build-web}
# The host's compiler flags are for native programs: a package build's hardening flags,
# for one, make wasm-ld fail. The browser build takes none of them.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

for command in emcmake emcc pyftsubset c++; do
  command -v "$command" >/dev/null || {
    echo "build-web.sh : la commande « $command » manque (installez les paquets de tools/install-deps.sh)." >&2
    exit 1
  }
done
# Debian's emscripten finds its JavaScript parser among the system's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The site's directory is replaced whole: refuse to empty one this script did not make.
marker=.varilexe-site
if [ -e "$site" ] && [ -n "$(ls -A "$site")" ] && [ ! -e "$site/$marker" ]; then
  echo "build-web.sh : « $site » n'est pas vide et n'est pas un site de VARILEXE ; rien n'est écrit." >&2
  exit 1
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
mkdir -p "$work"
log=$work/build.log
# Optimised for size across the whole program at its link (-flto): the page downloads it.
emcmake cmake -S "$root" -B "$work/wasm" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CXX_FLAGS=-flto \
  -DVARILEXE_TESTS=OFF -DVARILEXE_BENCH=OFF "${launcher[@]}" >"$log" 2>&1 &&
  cmake --build "$work/wasm" -j "${VARILEXE_JOBS:-2}" --target varilexe_web varilexe_base_web >>"$log" 2>&1 || {
  cat "$log" >&2
  exit 1
}

# The font's glyphs: those of code page 437 (from the program's own table) and those of
# the page's own texts.
mkdir -p "$work/font"
c++ -std=c++20 -O1 -I"$root/src" "$root/src/machines/web/GlyphList.cpp" "$root/src/platform/CodePage437.cpp" \
  -o "$work/font/glyph-list"
{ "$work/font/glyph-list"; cat "$root/web/index.html"; } >"$work/font/glyphs.txt"
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
pyftsubset "$font" --text-file="$work/font/glyphs.txt" --flavor=woff2 --layout-features= \
  --no-hinting --desubroutinize --output-file="$work/font/VarilexeMono.woff2" 2>>"$log"

staging=$(mktemp -d "$work/site.XXXXXX")
trap 'rm -rf "$staging"' EXIT
mkdir -p "$staging/bases" "$staging/fonts"
cp "$root"/web/*.html "$root"/web/*.js "$root"/web/*.css "$staging/"
cp "$work/wasm/src/machines/web/program.js" "$work/wasm/src/machines/web/program.wasm" "$staging/"
# The teachers' page: the word-base tool and the documented example source.
cp "$work/wasm/src/machines/web/base-tool.js" "$work/wasm/src/machines/web/base-tool.wasm" "$staging/"
cp "$root/docs/exemple-base.txt" "$staging/"
cp "$root/data/varilogo" "$staging/"
cp "$work/font/VarilexeMono.woff2" "$staging/fonts/"
# The fonts' own copyright notice and licence, from the paragraph of the font package's
# copyright file that covers the fonts (its packaging's paragraphs left out).
python3 - /usr/share/doc/fonts-dejavu-core/copyright "$staging/fonts/LICENCE-DejaVu.txt" <<'PYTHON'
import re, sys
paragraphs = open(sys.argv[1], encoding="utf-8").read().split("\n\n")
fonts = next(p for p in paragraphs if re.match(r"Files:\s*\*\s*$", p, re.M))
fields, name = {}, None
for line in fonts.splitlines():
    if line[:1] in (" ", "\t") and name:
        fields[name].append("" if line.strip() == "." else line.strip())
    else:
        name, _, value = line.partition(":")
        fields[name] = [value.strip()]
notice = [line for line in fields["Copyright"] if line]
licence = fields["License"][1:]
with open(sys.argv[2], "w", encoding="utf-8") as out:
    out.write("DejaVu fonts\n\n" + "\n".join(notice) + "\n\n" + "\n".join(licence).strip() + "\n")
PYTHON
# The learners' sample bases, as installed with the terminal edition: the incomplete
# base is a demonstration for developers.
for base in "$root"/data/*.VLX; do
  name=$(basename "$base")
  [ "$name" = INCOMPLE.VLX ] && continue
  cp "$base" "$staging/bases/"
  echo "$name" >>"$staging/bases/index.txt"
done
# The icon of the installed app, where the desktop's icon is.
mkdir -p "$staging/icons"
icons=()
for icon in varilexe.svg varilexe-256.png; do
  [ -e "$root/docs/icons/$icon" ] || continue
  cp "$root/docs/icons/$icon" "$staging/icons/"
  icons+=("icons/$icon")
done
python3 - "$staging/manifest.webmanifest" "${icons[@]}" <<'PYTHON'
import json, sys
icons = [{"src": icon, "type": "image/svg+xml", "sizes": "any"} if icon.endswith(".svg")
         else {"src": icon, "type": "image/png", "sizes": "256x256"} for icon in sys.argv[2:]]
manifest = {"name": "VARILEXE", "short_name": "VARILEXE",
            "description": "Composition de textes en anglais à partir d’une base de mots",
            "lang": "fr", "start_url": "./", "scope": "./", "display": "standalone",
            "background_color": "#000000", "theme_color": "#0000aa", "icons": icons}
with open(sys.argv[1], "w", encoding="utf-8") as out:
    json.dump(manifest, out, ensure_ascii=False, indent=1)
PYTHON
# The site's own files, listed once in site-files.json with the SHA-256 digest of each
# and a version drawn from those names and digests (the service worker draws it the same
# way, to know a list it can trust): the worker keeps what it lists, under that version.
# The bases of bases/ are not among them: a school adds, removes and replaces its bases.
python3 - "$staging" "$marker" <<'PYTHON'
import hashlib, json, os, sys
site, marker = sys.argv[1], sys.argv[2]
listName = "site-files.json"
names = sorted(os.path.relpath(os.path.join(folder, name), site)
               for folder, _, entries in os.walk(site) for name in entries if name not in (marker, listName))
files = {}
for name in names:
    if name.startswith("bases" + os.sep):
        continue
    with open(os.path.join(site, name), "rb") as data:
        files[name] = hashlib.sha256(data.read()).hexdigest()
lines = "".join(name + "\0" + files[name] + "\n" for name in sorted(files))
version = hashlib.sha256(lines.encode()).hexdigest()[:16]
with open(os.path.join(site, listName), "w", encoding="utf-8") as out:
    json.dump({"version": version, "files": files}, out, indent=1)
PYTHON
touch "$staging/$marker"
# Static files, readable by the web server: none of them is a program to run here.
find "$staging" -type d -exec chmod 0755 {} +
find "$staging" -type f -exec chmod 0644 {} +

rm -rf "$site"
mkdir -p "$(dirname "$site")"
mv "$staging" "$site"
trap - EXIT
echo "$site"
