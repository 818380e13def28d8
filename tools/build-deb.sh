#!/usr/bin/env bash
# Builds the Debian packages (varilexe, and varilexe-web, the browser edition's site) from
# this tree and leaves the .deb files in a folder:
#   tools/build-deb.sh [OUTPUT_DIR]        (default: build-deb/ at the top of the tree)
# The tree is copied to OUTPUT_DIR/.stage first, without version control, local build
# folders (build*/ at the top, and any folder that holds a CMakeCache.txt), earlier package
# output or npm's modules, so that nothing built by hand ends up in the package and the
# tree itself stays as it was. The copy is always at the same place, so that a compiler
# cache (CMAKE_CXX_COMPILER_LAUNCHER=ccache) serves the next build too. DEB_BUILD_OPTIONS
# is honoured (parallel=N; nocheck, which also turns on the nocheck build profile, so that
# the tests' build dependencies are not needed).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/build-deb}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

stage="$out/.stage"
rm -rf "$stage"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/varilexe"
excludes=(--exclude-vcs --exclude-tag-all=CMakeCache.txt --exclude='./build*' --exclude='./obj-*'
          --exclude=node_modules --exclude=./debian/.debhelper --exclude=./debian/varilexe
          --exclude=./debian/varilexe-web --exclude=./debian/tmp
          --exclude=./debian/files --exclude='./debian/*.substvars' --exclude='./debian/*.log')
case "$out/" in
  "$top"/*) excludes+=(--exclude="./${out#"$top"/}") ;;
esac
tar -C "$top" "${excludes[@]}" -cf - . | tar -C "$stage/varilexe" -xf -

case " ${DEB_BUILD_OPTIONS:-} " in
  *" nocheck "*)
    case " ${DEB_BUILD_PROFILES:-} " in
      *" nocheck "*) ;;
      *) export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck" ;;
    esac
    ;;
esac
(cd "$stage/varilexe" && dpkg-buildpackage -us -uc -b)

rm -f "$out"/varilexe_*.deb "$out"/varilexe-dbgsym_*.deb "$out"/varilexe-web_*.deb "$out"/varilexe_*.changes \
      "$out"/varilexe_*.buildinfo
find "$stage" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.ddeb' -o -name '*.changes' -o -name '*.buildinfo' \) \
     -exec mv -t "$out" {} +
echo "build-deb: packages in $out:"
ls "$out"/*.deb
