#!/usr/bin/env bash
# Builds the Linux program and starts it: installs only what building and
# running need, builds without the tests, and keeps quiet unless a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  echo "Gm Tolvane necesita un escritorio X11 y no lo encuentra: la variable DISPLAY no está definida." >&2
  exit 1
fi

log=$(mktemp /tmp/gm-tolvane-run.XXXXXX)
trap 'rm -f "$log"' EXIT
step() { # <message> <command...>: one line, the command's output only on failure
  local what=$1; shift
  printf '%s... ' "$what"
  if "$@" >"$log" 2>&1; then
    echo "ok"
  else
    echo "falló"
    cat "$log" >&2
    exit 1
  fi
}

step "Paquetes" env GT_QUIET=1 bash scripts/setup.sh run
step "Configuración" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGT_TESTS=OFF
step "Compilación" cmake --build build -j"$(nproc)" --target gm-tolvane
echo "Iniciando Gm Tolvane"
exec build/bin/gm-tolvane "$@"
