#!/usr/bin/env bash
# Runs the undefined-behaviour probe on its overflowing input: passes when
# the fuzzer stops there with the sanitizer's report.
# Use: bash undefined_probe.sh PROBE
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vok-probe.XXXXXX")
trap 'rm -rf "$dir"' EXIT
printf '\377' >"$dir/input"
if "$1" "$dir/input" >"$dir/log" 2>&1; then
    echo "FAIL: the fuzzer went on past undefined behaviour:"
    cat "$dir/log"
    exit 1
fi
grep -q "runtime error" "$dir/log" || { echo "FAIL: the probe failed, but not for undefined behaviour:"; cat "$dir/log"; exit 1; }
echo "undefined behaviour stops the fuzzer"
