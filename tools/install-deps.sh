#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. As root it installs what
# is missing; otherwise it names the missing packages and fails.
set -euo pipefail
packages=(cmake ninja-build g++ clang libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev
          libcups2-dev cups-daemon cups-client printer-driver-cups-pdf poppler-utils tmux python3
          clang-14 libclang-rt-14-dev
          cups-filters ghostscript fonts-dejavu-core groff-base python3-pyte dialog
          libhunspell-dev hunspell-en-gb hunspell-en-us)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null || {
    apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
