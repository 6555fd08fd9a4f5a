#!/usr/bin/env bash
# The core knows no platform: no operating-system or toolkit header under its
# folders.
set -euo pipefail
cd "$(dirname "$0")/../.."
core="src/base src/runtime src/windows"
pattern='#\s*include\s*[<"](windows\.h|winsock|ws2|iphlpapi|shellapi|X11/|Q[A-Za-z]+|qt|unistd\.h|sys/|netinet/|arpa/|ifaddrs\.h|fcntl\.h|dirent\.h|pwd\.h)'
if grep -rnE "$pattern" $core; then
  echo "core-purity: platform headers in the core (above)"
  exit 1
fi
echo "core-purity: ok"
