#!/usr/bin/env bash
# The watch folder's delay from a file's completion (its copy closed it) to the start of its
# conversion (the staged output appears), for files copied in one after another with the
# default steady time or the one given. The steady time is the delay's floor by design; the
# rest is what the watcher adds.
#
#   bench/watch-delay.sh [BUILD_DIR] [FILES] [STEADY_SECONDS]   (defaults: build/release
#                                                                else build/test, 5, 5)
set -u

build=${1:-}
if [ -z "$build" ]; then
    build=build/release
    [ -x "$build/program/quorvane-cli" ] || build=build/test
fi
files=${2:-5}
steady=${3:-5}
cli="$build/program/quorvane-cli"
if [ ! -x "$cli" ]; then
    echo "No program at $cli: build it first." >&2
    exit 1
fi

home=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
    XDG_CACHE_HOME="$home/.cache" QUORVANE_WATCH_STEADY_SECONDS="$steady"
mkdir -p "$home/in" "$home/out" "$home/clips"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc=duration=2:size=320x240:rate=25 \
    -f lavfi -i sine=duration=2 -c:v mpeg4 -c:a aac -shortest "$home/clips/clip.mp4" || exit 1

"$cli" --watch "$home/in" --destination "Web Video (MP4)" --preset "MP4 720p (1280x720)" \
    --output "$home/out" 2>"$home/watch.log" &
pid=$!
sleep 1

now() { date +%s.%N; }
delays=()
for ((i = 1; i <= files; i++)); do
    cp "$home/clips/clip.mp4" "$home/in/clip$i.mp4"
    done_at=$(now)
    # The conversion starts when its staged output (a hidden file) or the output appears.
    while [ -z "$(ls -A "$home/out" | grep -E "clip$i\\.mp4")" ]; do
        kill -0 "$pid" 2>/dev/null || { cat "$home/watch.log" >&2; exit 1; }
        sleep 0.01
    done
    started_at=$(now)
    delays+=("$(awk -v a="$started_at" -v b="$done_at" 'BEGIN { printf "%.3f", a - b }')")
    # The next file once this one is converted, so each delay is the watcher's alone.
    until grep -q "clip$i.mp4 ... " "$home/watch.log"; do sleep 0.05; done
done

printf '%s\n' "${delays[@]}" | awk -v steady="$steady" '
    { sum += $1; if (NR == 1 || $1 < low) low = $1; if ($1 > high) high = $1 }
    END {
        printf "watch folder: %d files, steady time %.1f s\n", NR, steady
        printf "delay from completion to conversion start: mean %.2f s, min %.2f s, max %.2f s\n",
            sum / NR, low, high
        printf "beyond the steady time: mean %.2f s\n", sum / NR - steady
    }'
