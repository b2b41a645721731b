#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks: system packages and the pinned npm modules.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev
  libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libbrotli-dev zlib1g-dev nlohmann-json3-dev
  libcpp-httplib-dev libmicrohttpd-dev libsqlite3-dev libsodium-dev libx11-dev libxres-dev libpng-dev
  libtesseract-dev tesseract-ocr-chi-sim tesseract-ocr-eng libomp-dev
  xvfb xauth openbox xdotool x11-utils webkit2gtk-driver imagemagick chromium
  fonts-wqy-microhei wrk iproute2
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
