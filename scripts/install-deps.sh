#!/usr/bin/env bash
# Installs what building, running and testing IS Velsora needs, on Debian 12 as root.
# Reads no standard input; installs only what is missing.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-translations-l10n libqt6sql6-ibase
    firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
    fonts-dejavu-core fonts-liberation
    poppler-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Chybí balíčky: ${missing[*]}. Spusťte příkaz jako root." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
echo "Instaluji: ${missing[*]}"
apt-get update -q </dev/null
apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
