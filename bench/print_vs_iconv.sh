#!/usr/bin/env bash
# What `vokview --print` costs per file beside the floor of a plain transcode:
# for every art file of a folder, its size, the bytes and wall time of
# `vokview --print` (each depth), and the same for `iconv -f CP437 -t UTF-8`
# (which draws the art wrongly, escape sequences and all, but is as fast as
# reading it can be). Each time is the best of RUNS runs, in milliseconds,
# process start included; the last line runs every file in one process.
# Use: bench/print_vs_iconv.sh [VOKVIEW [FOLDER [RUNS]]]
set -euo pipefail
vokview=${1:-build/bin/vokview}
folder=${2:-tests/fixtures/test-art}
runs=${3:-5}

# best_us COMMAND...: the shortest wall time of RUNS runs in microseconds,
# output thrown away.
best_us() {
    local best="" start end us i
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        us=$(((end - start) / 1000))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    echo "$best"
}
# iconv_us FILE...: the same for `iconv -f CP437 -t UTF-8 FILE... | cat`.
iconv_us() {
    local best="" start end us i
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        iconv -f CP437 -t UTF-8 "$@" | cat >/dev/null
        end=$(date +%s%N)
        us=$(((end - start) / 1000))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    echo "$best"
}
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

printf '%-34s %8s | %10s %8s | %10s %8s | %10s %8s | %10s %8s\n' file bytes \
    "24bit B" ms "256 B" ms "16 B" ms "iconv B" ms
total_in=0
files=()
declare -A total_out total_us
for f in "$folder"/*; do
    case ${f##*/} in LICENSE* | NOTICE) continue ;; esac
    [ -f "$f" ] || continue
    files+=("$f")
    size=$(stat -c %s "$f")
    total_in=$((total_in + size))
    line=$(printf '%-34s %8d' "${f##*/}" "$size")
    for depth in 24bit 256 16; do
        bytes=$("$vokview" --print --colors=$depth "$f" | wc -c)
        us=$(best_us "$vokview" --print --colors=$depth "$f")
        line+=$(printf ' | %10d %8s' "$bytes" "$(ms "$us")")
        total_out[$depth]=$((${total_out[$depth]:-0} + bytes))
        total_us[$depth]=$((${total_us[$depth]:-0} + us))
    done
    bytes=$(iconv -f CP437 -t UTF-8 "$f" | wc -c)
    us=$(iconv_us "$f")
    line+=$(printf ' | %10d %8s' "$bytes" "$(ms "$us")")
    total_out[iconv]=$((${total_out[iconv]:-0} + bytes))
    total_us[iconv]=$((${total_us[iconv]:-0} + us))
    echo "$line"
done
printf '%-34s %8d' total "$total_in"
for k in 24bit 256 16 iconv; do printf ' | %10d %8s' "${total_out[$k]}" "$(ms "${total_us[$k]}")"; done
echo
# Every file in one run: the cost of the work without a process start per file.
printf '%-34s %8d' "all files in one run" "$total_in"
for depth in 24bit 256 16; do
    printf ' | %10d %8s' "$("$vokview" --print --colors=$depth "${files[@]}" | wc -c)" \
        "$(ms "$(best_us "$vokview" --print --colors=$depth "${files[@]}")")"
done
printf ' | %10d %8s\n' "$(iconv -f CP437 -t UTF-8 "${files[@]}" | wc -c)" "$(ms "$(iconv_us "${files[@]}")")"
