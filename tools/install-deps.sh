#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# asking apt only for what is missing. Sourced by run.sh and test.sh.
set -euo pipefail

svt_packages=(
  cmake g++ make ninja-build pkg-config
  libsdl2-dev libfreetype-dev libjpeg62-turbo-dev
  libgtest-dev libbenchmark-dev libpng-dev libxtst-dev
  clang libclang-rt-dev lld
  xvfb xauth x11-apps x11-utils
  libpixman-1-dev
  libsdl2-ttf-dev
  fonts-dejavu-core fonts-wqy-zenhei xfonts-wqy
  unicode-data bzip2
)

svt_missing=()
for p in "${svt_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    svt_missing+=("$p")
  fi
done

if [ ${#svt_missing[@]} -gt 0 ]; then
  echo "Installing: ${svt_missing[*]}"
  svt_sudo=""
  if [ "$(id -u)" -ne 0 ]; then svt_sudo="sudo"; fi
  $svt_sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $svt_sudo apt-get install -y -qq --no-install-recommends "${svt_missing[@]}"
fi
