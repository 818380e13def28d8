#!/usr/bin/env bash
# Renders the icon's PNG sizes from docs/icons/varilexe.svg (needs librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" "$here/varilexe.svg" -o "$here/varilexe-$size.png"
done
