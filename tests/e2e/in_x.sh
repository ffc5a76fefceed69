#!/usr/bin/env bash
# Runs a program on a private X server of 1920 x 1080 and exits with its status.
#   in_x.sh [--no-shm] PROGRAM [ARGS...]
# --no-shm: a server without shared memory (the MIT-SHM extension off).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
server_args=()
if [ "${1:-}" = --no-shm ]; then
  server_args=(-extension MIT-SHM)
  shift
fi
trap e2e_stop_x EXIT
E2E_SCREEN=1920x1080x24 e2e_start_x "${server_args[@]}"
status=0
"$@" || status=$?
exit $status
