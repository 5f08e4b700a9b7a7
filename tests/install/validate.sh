#!/usr/bin/env bash
# Runs a validator on a file the install ships; skipped (exit 77) where the validator is missing.
# Usage: validate.sh TOOL ARGS... (CI has it: scripts/install-deps.sh installs it)
if ! command -v "$1" >/dev/null; then
  echo "skipped: $1 is not installed"
  exit 77
fi
exec "$@"
