#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need; with --web,
# those that building and serving the browser edition's site need; with --tests, all
# that the test command needs. As root it installs what is missing; otherwise it names
# the missing packages and fails. A package counts as there when an installed package
# provides it (another build of node that brings its own npm, for instance).
#   tools/install-deps.sh [--web | --tests]
set -euo pipefail

# Building and running: the compiler, CMake, Ninja and the headers of the libraries the
# terminal edition uses (ncursesw, the CUPS client library) and of Hunspell, which the
# teachers' tool checks spelling with (found through pkg-config).
build_packages=(cmake g++ libcups2-dev libhunspell-dev libncurses-dev ninja-build pkg-config)

# The browser edition's site: emscripten (its JavaScript parser node-acorn beside it), the
# native compiler for the font's glyph list, DejaVu Sans Mono cut down by the font tools
# (python3-brotli writes woff2), and python3, which writes the site's lists and serves it.
web_packages=(cmake emscripten fonts-dejavu-core fonttools g++ ninja-build node-acorn python3 python3-brotli)

# The tests: GoogleTest and Google Benchmark; tmux for the terminal tests and python3-pyte
# for the benchmark's smoke run, dialog for its start-up comparison, locales for the
# Latin-1 terminal that a test compiles a locale for; groff for the manual
# pages; a private print server with its filters and a PDF printer for the spooler test;
# clang and its libFuzzer for the fuzzers; the Debian packaging tools (build-essential,
# as every package build needs it) and checkers (lintian, desktop-file-utils, appstream)
# for the package tests (dh-apache2 among its build dependencies), Apache and nginx, which
# serve the installed browser edition, and debootstrap for the package build in a clean
# root; the
# English dictionaries that the word-base tool's spelling tests use; the site's packages,
# Chromium and Firefox ESR, and Debian's node and npm, which install and run the browser
# test drivers; speech-dispatcher with espeak-ng, the voice that Chromium reads the
# page's text with; clang-format and clang-tidy for the formatting and clang-tidy checks.
test_packages=(apache2 appstream build-essential ca-certificates chromium clang clang-format clang-tidy cups-client cups-daemon cups-filters
               debhelper debootstrap desktop-file-utils dh-apache2 dialog dpkg-dev firefox-esr ghostscript groff-base hunspell-en-gb
               hunspell-en-us libbenchmark-dev libclang-rt-dev libgmock-dev libgtest-dev lintian locales nginx nodejs npm
               poppler-utils printer-driver-cups-pdf python3-pyte speech-dispatcher
               speech-dispatcher-espeak-ng tmux "${web_packages[@]}")
test_packages+=(x11-xkb-utils xdotool xvfb)  # real X keys through a virtual X server for the page's input tests

# The oldest versions the tests are known to pass with, all in Debian 12's own archive
# (bookworm main); the security archive brings newer ones.
test_minimum_versions=(chromium=150 firefox-esr=140 nodejs=18.19)

case "${1:-}" in
  --tests) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  --web) packages=("${web_packages[@]}") ;;
  "") packages=("${build_packages[@]}") ;;
  *)
    echo "usage: $0 [--web | --tests]" >&2
    exit 2
    ;;
esac
mode=${1:-}

# Fails, naming them and where newer ones come from, when installed packages are older
# than the tests need (--tests only); as root it first tries to bring them up to date.
too_old_packages() {
  [ "${1:-$mode}" = --tests ] || return 0
  local entry package minimum version old=()
  for entry in "${test_minimum_versions[@]}"; do
    package=${entry%%=*} minimum=${entry#*=}
    version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) || continue
    dpkg --compare-versions "$version" ge "$minimum" || old+=("$package $version (at least $minimum)")
  done
  [ ${#old[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && [ -z "${retried:-}" ]; then
    retried=1
    apt-get update >/dev/null && apt-get install -y --no-install-recommends --only-upgrade \
      "${test_minimum_versions[@]%%=*}" >/dev/null && too_old_packages && return 0
  fi
  echo "Debian packages too old for the tests: $(IFS=,; echo "${old[*]}" | sed 's/,/, /g')" >&2
  echo "Newer ones come from Debian 12's security archive: add" >&2
  echo "  deb http://deb.debian.org/debian-security bookworm-security main" >&2
  echo "to /etc/apt/sources.list, then as root: apt-get update && apt-get upgrade" >&2
  exit 1
}

# Every package name installed here, and every name an installed package provides.
declare -A present=()
while read -r status names; do
  [ "$status" = ii ] || continue
  for name in ${names//,/ }; do
    [[ $name == \(* || $name == *\) || $name == = ]] || present[${name%%:*}]=1
  done
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n')

missing=()
for package in "${packages[@]}"; do
  [ -n "${present[$package]:-}" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && { too_old_packages; exit 0; }
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing: ${missing[*]}"
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null || {
    apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
  too_old_packages
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root with: apt-get install --no-install-recommends ${missing[*]}" >&2
  echo "(or run $0${1:+ $1} as root, which installs them)" >&2
  exit 1
fi
