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
case " ${DEB_BUILD_OPTIONS:-} " in
  *" nocheck "*)
    case " ${DEB_BUILD_PROFILES:-} " in
      *" nocheck "*) ;;
      *) export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck" ;;
    esac
    ;;
esac

# The build dependencies that debian/control declares for these profiles, with
# build-essential: as root apt-get installs those missing; otherwise they are named and
# the script stops, as the other commands do.
profiles=()
[ -n "${DEB_BUILD_PROFILES:-}" ] && profiles=(-P "${DEB_BUILD_PROFILES// /,}")
unmet=dpkg-dev
if command -v dpkg-checkbuilddeps >/dev/null; then
  unmet=$(cd "$top" && dpkg-checkbuilddeps "${profiles[@]}" 2>&1 >/dev/null) && unmet="" ||
    unmet=${unmet#*Unmet build dependencies: }
fi
if [ -n "$unmet" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-deb: missing build dependencies: $unmet" >&2
    echo "Install them as root with: apt-get build-dep --no-install-recommends ${profiles[*]:+${profiles[*]} }$top" >&2
    echo "(or run $0 as root, which installs them)" >&2
    exit 1
  fi
  echo "Installing the build dependencies: $unmet"
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends "${profiles[@]}" "$top" >/dev/null
fi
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

(cd "$stage/varilexe" && dpkg-buildpackage -us -uc -b)

rm -f "$out"/varilexe_*.deb "$out"/varilexe-dbgsym_*.deb "$out"/varilexe-web_*.deb "$out"/varilexe_*.changes \
      "$out"/varilexe_*.buildinfo
find "$stage" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.ddeb' -o -name '*.changes' -o -name '*.buildinfo' \) \
     -exec mv -t "$out" {} +
echo "build-deb: packages in $out:"
ls "$out"/*.deb
