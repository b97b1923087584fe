#!/usr/bin/env bash
# Builds Tavrel and starts it against the message manager hubvox and its
# simulated drive. On first start it writes the install values into the
# registry store (~/.config/tavrel/registry.ini unless TAVREL_REGISTRY says
# otherwise), prepares a settings folder and a connection list whose first
# connection is the simulator station, so the program has a drive at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

program="$(pwd)/build/bin"
registry="${TAVREL_REGISTRY:-$HOME/.config/tavrel/registry.ini}"
settings="${TAVREL_SETTINGS:-$HOME/.config/tavrel/settings}"
port="${TAVREL_HUBVOX_PORT:-20550}"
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

# The connection list "QINV.CON": connection 1 is the simulator (station
# 256) and is the current connection; the other 31 are free.
connections="$settings/QINV.CON"
if [ ! -f "$connections" ]; then
  heading="$(sed -n 's/^10814=//p' lang/res001/strings/*.txt | head -n 1)"
  heading="${heading%\\n}"
  {
    printf 'INV:RQ-NET FLAG:CONNECTED SETTING:0001,1,0,0,0\r\n'
    printf '%s\r\n' "${heading:-No,Use,Station,Station 2,Flag,Name,State}"
    printf '1,1,256,0,0,SIM,0\r\n'
    for i in $(seq 2 32); do printf '%d,0,0,0,0,,0\r\n' "$i"; done
  } > "$connections"
  echo "Wrote the connection list $connections (connection 1: the simulator)"
fi

# The message manager with its simulated drive; it ends with the program.
# A hubvox already listening on the port is used as it is.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
if ! listening; then
  "$program/hubvox" --port "$port" --exit-with-parent >/dev/null &
  for _ in $(seq 50); do listening && break; sleep 0.1; done
  listening || { echo "hubvox did not start on port $port" >&2; exit 1; }
fi
export TAVREL_HUBVOX_PORT="$port"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under xvfb-run."
  exec xvfb-run -a "$program/tavrel" "$@"
fi
exec "$program/tavrel" "$@"
