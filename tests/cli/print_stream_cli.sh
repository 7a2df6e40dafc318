#!/usr/bin/env bash
# vokview --print writes rows as they leave the screen and reads its input in
# pieces: an endless input under a small address-space limit gives output
# until the reader goes, and neither crashes nor runs out of memory; a million
# rows through a pipe all come out; a full disk stops it with the write error.
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
BUILD=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The sanitizers reserve far more address space than any limit here allows.
if grep -q '^VOK_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
    limit=unlimited
else
    limit=$((64 * 1024)) # KiB of address space: the program, its libraries and bounded buffers
fi

# run_limited COMMAND: COMMAND under the limit in a shell of its own; prints
# the byte count that reached the reader, then the exit codes of the pipe.
run_limited() {
    bash -c "ulimit -v $limit; $1"' | head -c 3000000 | wc -c; echo "${PIPESTATUS[@]}"' 2>&1
}

# /dev/zero: one endless line of NUL glyphs; a pipe of endless lines; neither has an end.
for input in "< /dev/zero" "< <(yes 'endless line of art')"; do
    out=$(run_limited "exec \"$BIN/vokview\" --print --colors=24bit - $input")
    bytes=$(sed -n 1p <<<"$out")
    codes=$(sed -n 2p <<<"$out")
    [ "$bytes" = 3000000 ] || fail "--print $input under ulimit -v $limit gave $bytes bytes: $out"
    # The reader's end closes the pipe: SIGPIPE (141), never an abort (134) or a fault (139).
    [ "${codes%% *}" = 141 ] || fail "--print $input under ulimit -v $limit ended with $codes: $out"
done
out=$(bash -c "ulimit -v $limit; exec \"$BIN/vokview\" --print /dev/zero" 2>&1 | head -c 1000 | wc -c)
[ "$out" = 1000 ] || fail "--print /dev/zero by name gave $out bytes"

rows=$(seq 1000000 | bash -c "ulimit -v $limit; exec \"$BIN/vokview\" --print --colors=16 -" | wc -l)
[ "$rows" = 1000000 ] || fail "1,000,000 rows through a pipe gave $rows lines"

err=$("$BIN/vokview" --print "$SRC/tests/fixtures/test-art/zO-flyingEagleTutorial.ANS" 2>&1 >/dev/full)
rc=$?
[ "$rc" = 1 ] && [ "$err" = "vokview: write error: No space left on device" ] ||
    fail "--print into a full disk: exit code $rc, '$err'"

[ "$failures" = 0 ] && echo "print_stream: all passed"
exit $((failures > 0))
