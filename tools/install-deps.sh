#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need; with --tests,
# also those that the tests need. As root it installs what is missing; otherwise it names
# the missing packages and fails.
#   tools/install-deps.sh [--tests]
set -euo pipefail

# Building and running: the compiler, CMake, Ninja and the headers of the libraries the
# terminal edition uses (ncursesw, the CUPS client library) and of Hunspell, which the
# teachers' tool checks spelling with (found through pkg-config).
build_packages=(cmake g++ libcups2-dev libhunspell-dev libncurses-dev ninja-build pkg-config)

# The tests: GoogleTest and Google Benchmark; tmux for the terminal tests and python3-pyte
# for the benchmark's smoke run, dialog for its start-up comparison; groff for the manual
# pages; a private print server with
# its filters and a PDF printer for the spooler test; clang and its libFuzzer for the
# fuzzers; the Debian packaging tools and checkers for the package test; the English
# dictionaries that the word-base tool's spelling tests use; emscripten (with node-acorn),
# the font tools (python3-brotli for woff2) and Chromium for the browser edition's site
# and its tests.
test_packages=(appstream chromium clang cups-client cups-daemon cups-filters debhelper desktop-file-utils
               dialog dpkg-dev emscripten fonts-dejavu-core fonttools ghostscript groff-base hunspell-en-gb
               hunspell-en-us libbenchmark-dev libclang-rt-dev libgmock-dev libgtest-dev lintian node-acorn
               poppler-utils printer-driver-cups-pdf python3 python3-brotli python3-pyte tmux)

packages=("${build_packages[@]}")
case "${1:-}" in
  --tests) packages+=("${test_packages[@]}") ;;
  "") ;;
  *)
    echo "usage: $0 [--tests]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing: ${missing[*]}"
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null || {
    apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
