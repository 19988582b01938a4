#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in its host
# window. The program reads ../res/... relative to its working directory, so
# it runs from build/bin/, over the build tree's copy build/res/ (which the
# build makes and refreshes; the program may write into it, never into the
# checkout's res/). Under a headless session: xvfb-run ./run.sh
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSVT_TESTS=OFF -DSVT_BENCH=OFF
cmake --build build -j"$(nproc)" --target guiapp
cd build/bin
exec ./guiapp "$@"
