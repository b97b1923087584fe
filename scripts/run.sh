#!/usr/bin/env bash
# Builds Tavrel and starts it against the message manager hubvox and its
# simulated drive. On first start it writes the install values into the
# registry store (~/.config/tavrel/registry.ini unless TAVREL_REGISTRY says
# otherwise) and prepares a settings folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

program="$(pwd)/build/bin"
registry="${TAVREL_REGISTRY:-$HOME/.config/tavrel/registry.ini}"
settings="${TAVREL_SETTINGS:-$HOME/.config/tavrel/settings}"
mkdir -p "$(dirname "$registry")" "$settings"
if ! grep -qi '^\[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvane\\Tavrel\]' "$registry" 2>/dev/null; then
  cat >> "$registry" <<INI
[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvane\\Tavrel]
Country=1
CountryNew=0
CountryNum=1
CountryList=1 
InstallPath=${program}
SettingPath=${settings}/
Name=Tavrel
Company=Marvane
Version=1.0

[HKEY_LOCAL_MACHINE\\Software\\Marvane\\Shared Tools\\Hubvox.exe]
Path=${program}
INI
  echo "Wrote the install values into $registry"
fi
export TAVREL_REGISTRY="$registry"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under xvfb-run."
  exec xvfb-run -a "$program/tavrel" "$@"
fi
exec "$program/tavrel" "$@"
