#!/usr/bin/env bash
# Runs nunit-console on one test assembly: RunNUnit.sh <results.xml> <nunit-console> <arguments...>
# NUnit 2.6 on this Mono now and then writes its results and then never exits (its remoting listener thread keeps
# the shutdown waiting). Once the results file is complete and the console has had a few seconds to exit, it is
# stopped and the results file decides.
set -u
xml=$1
shift
rm -f "$xml"
"$@" &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  if [ -f "$xml" ] && grep -q '</test-results>' "$xml" 2>/dev/null; then
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "nunit-console did not exit after writing its results; stopping it"
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      if grep -Eq '<test-results [^>]*errors="0" failures="0"' "$xml" \
         && ! grep -Eq '<test-results [^>]*total="0"' "$xml"; then
        exit 0
      fi
      echo "the results file reports errors or failures"
      exit 1
    fi
    break
  fi
  sleep 0.2
done
wait "$pid"
