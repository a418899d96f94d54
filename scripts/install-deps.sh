#!/bin/sh
# Installs the Debian packages the build needs, and only those that are missing.
# Nothing is fetched from anywhere but the system's own package sources.
set -eu

PACKAGES="cmake ninja-build g++ pkg-config ccache
libsqlite3-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra
libcrypt-dev libgtest-dev libgmock-dev libbenchmark-dev
tango-icon-theme xdg-utils xvfb"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
