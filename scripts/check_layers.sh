#!/usr/bin/env bash
# Dependencies point one way: src/common <- src/platform <- config <- src/lib, src/ingame.
# The service uses src/common only, and service/core <- service/<feature> <- service/app:
# the core includes nothing of a feature. Nothing outside src/platform reaches its webkit/ glue.
# Checks the tree at $1 (the repository by default).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

wrong() { grep -rnE --include='*.cpp' --include='*.hpp' "#include \"($2)" $1 2>/dev/null || true; }
found=$(
  wrong src/common 'src/(platform|lib|ingame)/|config/|service/'
  wrong src/platform 'config/|src/lib/|src/ingame/'
  wrong config 'src/lib/|src/ingame/'
  wrong service 'src/platform/|src/lib/|config/'
  wrong service/core 'service/' | grep -v '#include "service/core/' || true
  wrong 'src/lib src/ingame src/main.cpp config' 'src/platform/webkit/'
)
if [ -n "$found" ]; then
  echo "These includes point the wrong way between layers:"
  echo "$found"
  exit 1
fi
echo "layers: every include points the right way"
