#!/usr/bin/env bash
# Checks that every tracked C++ file is as clang-format (the root .clang-format) writes
# it; names those that are not. `clang-format -i FILE` formats one. In a copy of the tree
# without git, the C++ files of its source folders are checked.
#   tools/check-format.sh [--as-test]
# As a test (ctest's `format`), a tree it cannot check (no clang-format, as in a package
# build) is skipped, exit status 77, rather than failed.
set -euo pipefail
cd "$(dirname "$0")/.."
cannot() {
  if [ "${1:-}" = --as-test ]; then
    echo "skipped: $2"
    exit 77
  fi
  echo "check-format: $2" >&2
  exit 1
}
command -v clang-format >/dev/null || cannot "${1:-}" "clang-format is missing (tools/install-deps.sh --tests)"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find src tests tools bench fuzz -name node_modules -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -type f -print0 | sort -z)
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "check-format: the files above are not formatted (clang-format -i FILE)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
