#!/usr/bin/env bash
# Runs a test command (the whole suite) so that it leaves nothing behind: the
# command gets a fresh scratch folder as TMPDIR and TMUX_TMPDIR, and its name
# in VOK_TEST_RUN marks every process it starts (their environment holds it,
# whatever a test does with TMPDIR). After the command this fails when a
# marked process still runs or anything is left in the folder (a temp dir, a
# tmux socket), and removes the folder.
# Use: tests/leave_nothing.sh COMMAND [ARGS...]; exits with the command's
# code, or 1 when it passed but left something.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vok-tests.XXXXXX")
# Open to all, as /tmp is: some tests drop to another user to write there.
chmod 1777 "$scratch"
# No test reaches the session's sound server unless it asks for one: a
# client of it would keep a runtime folder in TMPDIR.
VOK_SOUND=bell VOK_TEST_RUN=$scratch TMPDIR=$scratch TMUX_TMPDIR=$scratch "$@"
status=$?

# The processes whose environment holds the mark (this script's does not).
marked() {
    grep -lxzF "VOK_TEST_RUN=$scratch" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}
# A process told to end (a tmux server, a sound server) may take a moment.
for _ in $(seq 50); do
    left=$(marked)
    [ -z "$left" ] && break
    sleep 0.1
done
for pid in $left; do
    echo "FAIL: still running after the tests: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
    kill "$pid" 2>/dev/null
    [ "$status" = 0 ] && status=1
done
files=$(find "$scratch" -mindepth 1 -maxdepth 2 2>/dev/null)
if [ -n "$files" ]; then
    echo "FAIL: left in the tests' temporary folder:" >&2
    echo "$files" >&2
    [ "$status" = 0 ] && status=1
fi
rm -rf -- "$scratch"
exit "$status"
