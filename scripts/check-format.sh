#!/usr/bin/env bash
# Fails when a C++ file in the repository differs from what the repository's .clang-format gives.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z -- '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
