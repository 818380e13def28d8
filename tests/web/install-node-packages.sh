#!/usr/bin/env bash
# Installs the npm packages of DIR exactly as its package-lock.json pins them, unless
# that very lock file was installed there last (npm checks each package's integrity and
# takes it from its cache when it is there). Usage: install-node-packages.sh DIR
set -euo pipefail
cd "${1:?usage: install-node-packages.sh DIR}"
stamp=node_modules/.installed-package-lock.json
if ! cmp -s package-lock.json "$stamp"; then
  npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null
  cp package-lock.json "$stamp"
fi
