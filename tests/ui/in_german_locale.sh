#!/usr/bin/env bash
# Runs a program as a German desktop would: numbers with a decimal comma. Without that locale on
# the machine the run would prove nothing, so it fails.
# Usage: in_german_locale.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "FAILED: the de_DE.UTF-8 locale is missing (scripts/install-deps makes it)"
    exit 1
fi
exec env LC_ALL=de_DE.UTF-8 "$@"
