#!/usr/bin/env bash
# Runs every benchmark with small sizes and prints each figure as a ratio against its reference
# measured in the same run, so that machines can be compared by the ratios alone.
#
#   bench/run-all.sh [BUILD_DIR]     (default: build/release, else build/test)
#
# BENCH_RUNS sets the runs of the interleaved benchmarks (default 2). Exit status 1 when a
# figure could not be measured; ratios over their limits are marked "OVER".
set -u

build=${1:-}
if [ -z "$build" ]; then
    build=build/release
    [ -x "$build/bench/bench_convert_overhead" ] || build=build/test
fi
bench="$build/bench"
runs=${BENCH_RUNS:-2}
if [ ! -x "$bench/bench_convert_overhead" ]; then
    echo "No benchmarks in $bench: build them first (see bench/README.md)." >&2
    exit 1
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=0
summary=()

# run NAME COMMAND...: runs one benchmark, showing its output and keeping it for the summary.
# A benchmark over its limit exits non-zero too: only a missing figure counts as a failure.
run() {
    local name=$1
    shift
    echo "== $name"
    "$@" 2>&1 | tee "$logs/$name"
}

# figure LABEL VALUE [LIMIT]: one summary line; VALUE is already a ratio to its reference.
figure() {
    if [ -z "$2" ]; then
        summary+=("$(printf '%-44s %8s' "$1" "n/a")")
        failed=1
        return
    fi
    summary+=("$(awk -v l="$1" -v v="$2" -v m="${3:-}" 'BEGIN {
        printf "%-44s %8.3f", l, v
        if (m != "") printf "  (limit %s)%s", m, (v > m + 0 ? "  OVER" : "")
    }')")
}

run light "$bench/bench_convert_overhead" --destination "MP3 Audio" --preset "MP3 128 kbps" \
    --clips 10 --seconds 5 --runs "$runs"
run heavy "$bench/bench_convert_overhead" --destination "Web Video (MP4)" \
    --preset "MP4 720p (1280x720)" --clips 2 --seconds 8 --runs "$runs"
run jobs-light "$bench/bench_parallel_jobs" --destination "MP3 Audio" --preset "MP3 128 kbps" \
    --clips 12 --seconds 3 --runs "$runs"
run jobs-heavy "$bench/bench_parallel_jobs" --destination "Web Video (MP4)" \
    --preset "MP4 720p (1280x720)" --clips 2 --seconds 20 --runs "$runs"
run hosts "$bench/bench_hosts_plan" --destination "MP3 Audio" --preset "MP3 128 kbps" \
    --clips 12 --seconds 3 --runs "$runs"
run journal "$bench/bench_journal_cost" --destination "MP3 Audio" --preset "MP3 128 kbps" \
    --clips 200 --seconds 1 --runs "$runs"
run probe "$bench/bench_probe_speed" --files 200 --memory 4000
run thumbnails "$bench/bench_thumbnail_check" --files 200 --runs "$runs"
run chatty "$bench/bench_chatty_encoder" --seconds 20 --runs "$runs"
run time-left "$bench/bench_time_left_accuracy" --clips 10 --seconds 20
if [ -x "$bench/gui/bench_gui_batch" ]; then
    # A virtual X server where there is no display; the benchmark itself falls back to the
    # offscreen platform when there is neither.
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        run gui xvfb-run -a -s "-screen 0 1280x1024x24" "$bench/gui/bench_gui_batch" 10 2
    else
        run gui "$bench/gui/bench_gui_batch" 10 2
    fi
fi
run idle "$(dirname "$0")/idle-wakeups.sh" "$build" 10

ratio() { sed -n "s/.*$2 \([0-9.]*\).*/\1/p" "$logs/$1" 2>/dev/null | tail -n 1; }
maxMs() { sed -n "s/^$2.* max \([0-9.]*\) ms.*/\1/p" "$logs/gui" 2>/dev/null | tail -n 1; }
over() { [ -n "$1" ] && awk -v v="$1" -v d="$2" 'BEGIN { printf "%.3f", v / d }'; }

figure "batch / plain FFmpeg loop, light, wall" "$(ratio light 'wall ratio')" 1.10
figure "  processor" "$(ratio light 'processor ratio')" 1.10
figure "batch / plain FFmpeg loop, heavy, wall" "$(ratio heavy 'wall ratio')" 1.03
figure "  processor" "$(ratio heavy 'processor ratio')" 1.03
figure "--jobs 0 / --jobs 1, light" "$(ratio jobs-light 'parallel ratio')"
figure "--jobs 0 / --jobs 1, heavy" "$(ratio jobs-heavy 'parallel ratio')"
figure "--jobs 0 / plain loop by xargs -P2, light" "$(ratio jobs-light 'xargs wall ratio')" 1.05
figure "  processor" "$(ratio jobs-light 'xargs processor ratio')" 1.05
figure "--hosts : (plan, GNU Parallel) / --jobs 0, light" "$(ratio hosts 'hosts wall ratio')" 1.10
figure "  processor" "$(ratio hosts 'hosts processor ratio')"
figure "journal / none, 200 short files, wall" "$(ratio journal 'wall ratio')" 1.02
figure "  processor" "$(ratio journal 'processor ratio')" 1.02
figure "200 files probed / plain ffmpeg -i loop, wall" "$(ratio probe 'plain loop, wall')" 0.05
figure "  processor" "$(ratio probe 'plain loop, processor')" 0.05
figure "output check / plain ffmpeg -i, wall" "$(ratio probe 'ffmpeg -i, wall')" 0.05
figure "  processor" "$(ratio probe 'ffmpeg -i, processor')" 0.05
figure "200 files probed at once / one after another" "$(ratio probe ': parallel ratio')" 0.6
figure "  the same for plain ffmpeg -i (its own gain)" "$(ratio probe 'plain parallel ratio')"
figure "200 files checked with thumbnails / without" "$(ratio thumbnails 'thumbnail ratio')" 1.2
figure "chatty encoder through runner / to /dev/null" "$(ratio chatty 'wall time ratio')" 1.5
figure "time left, largest error / 20 %" "$(over "$(ratio time-left 'largest')" 20)" 1.00
figure "window timer gap, max / 50 ms" "$(over "$(maxMs gui 'timer ticks')" 50)" 1.00
figure "status line to bar, max / 100 ms" "$(over "$(maxMs gui 'bar updates')" 100)" 1.00
figure "idle window wake-ups per second / 2" "$(over "$(ratio idle 'wake-ups per second')" 2)" 1.00

echo
echo "== ratios ($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%s\n' "${summary[@]}"
exit $failed
