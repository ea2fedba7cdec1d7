#!/usr/bin/env bash
# Installs the Debian packages that are missing, with apt-get, through sudo
# when the user is not root:
#   scripts/need-packages.sh PACKAGE...
#   scripts/need-packages.sh --for TASK...   the packages of each task in
#                                            scripts/packages.sh: build, run,
#                                            test, package, web, windows
set -euo pipefail
packages=("$@")
if [ "${1:-}" = --for ]; then
  shift
  source "$(dirname "$0")/packages.sh"
  packages=()
  for task in "$@"; do
    case "$task" in
      build) packages+=("${KORVEX_BUILD_PACKAGES[@]}") ;;
      run) packages+=("${KORVEX_RUN_PACKAGES[@]}") ;;
      test) packages+=("${KORVEX_TEST_PACKAGES[@]}") ;;
      package) packages+=("${KORVEX_PACKAGE_PACKAGES[@]}") ;;
      web) packages+=("${KORVEX_WEB_PACKAGES[@]}") ;;
      windows) packages+=("${KORVEX_WINDOWS_PACKAGES[@]}") ;;
      *) echo "need-packages: no task '$task' (build, run, test, package, web, windows)" >&2; exit 2 ;;
    esac
  done
fi
missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing Debian packages: ${missing[*]}" >&2
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
