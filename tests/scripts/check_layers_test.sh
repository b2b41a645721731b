#!/usr/bin/env bash
# The layer check on small trees: it passes a tree whose includes point the right way and
# refuses each wrong one, so a wrong include in the repository cannot slip through.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

fresh_tree() {
  rm -rf "$tree"/*
  mkdir -p "$tree"/src/common "$tree"/src/platform "$tree"/src/lib "$tree"/config "$tree"/service/core "$tree"/service/team
  echo '#include "src/common/result.hpp"' > "$tree"/service/core/router.cpp
  echo '#include "service/core/router.hpp"' > "$tree"/service/team/routes.cpp
  echo '#include "src/common/result.hpp"' > "$tree"/src/platform/shell.cpp
}

fresh_tree
bash "$check" "$tree" > /dev/null || { echo "a clean tree was refused"; exit 1; }

failures=0
while IFS='|' read -r file include; do
  fresh_tree
  echo "#include \"$include\"" >> "$tree/$file"
  if bash "$check" "$tree" > /dev/null; then
    echo "not refused: $file including $include"
    failures=1
  fi
done <<'CASES'
service/core/router.cpp|service/team/room_store.hpp
service/core/router.cpp|service/app.hpp
service/team/routes.cpp|src/platform/shell.hpp
src/common/json.cpp|service/core/reply.hpp
src/platform/shell.cpp|src/lib/app.hpp
src/lib/app.cpp|src/platform/webkit/view.hpp
CASES
exit $failures
