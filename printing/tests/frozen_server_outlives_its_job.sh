#!/usr/bin/env bash
# The print server's silence holds when the job that started the test ends while the server is
# frozen. The kernel then sends SIGHUP and SIGCONT to every process of the job's group that it
# finds stopped; a server left in the test's own group would wake up and answer.
# Usage: frozen_server_outlives_its_job.sh <tst_form4_printserver>
set -euo pipefail
test=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A stopped child of the process `$1`, as the kernel tells it.
stopped_child() {
  local child
  for child in $(cat "/proc/$1/task/$1/children" 2>/dev/null); do
    [ "$(cut -d' ' -f3 "/proc/$child/stat" 2>/dev/null)" = T ] && return 0
  done
  return 1
}

# A job of its own, whose leader starts the rows that freeze the server and ends as soon as
# the server is stopped.
set -m
(
  "$test" print_serverThatDoesNotAnswerIsToldWithinSeconds > "$work/log" 2>&1 &
  echo $! > "$work/pid"
  for _ in $(seq 600); do
    stopped_child $! && exit 0
    sleep 0.1
  done
  exit 1
) &
if ! wait $!; then
  echo "the print server was never frozen within 60 s"
  cat "$work/log"
  exit 1
fi
set +m

# The test goes on without its job's leader; it is no longer a child of ours.
pid=$(cat "$work/pid")
for _ in $(seq 1800); do
  [ -d "/proc/$pid" ] || break
  sleep 0.1
done
cat "$work/log"
grep -q '^Totals: [0-9]* passed, 0 failed' "$work/log"
