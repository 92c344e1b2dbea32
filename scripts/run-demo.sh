#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on its built-in demo backend.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel --target CorvexaDesktop
exec build/bin/CorvexaDesktop --demo "$@"
