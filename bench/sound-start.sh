#!/usr/bin/env bash
# bench/sound-start.sh BUILD_DIR [RUNS]
# Whether the sound module's first tone is heard whole: a private PulseAudio
# with a null sink, whose monitor is recorded while bench/sound_start plays a
# tone of 0,3 s, rising in strength, RUNS times. Prints for each how much of
# its start was lost and how long it was heard.
set -euo pipefail
build=${1:-build/default}
runs=${2:-5}
player=$build/bench/sound_start
module=$build/photometer-sound.so
for tool in pulseaudio pactl parec python3; do
    command -v $tool >/dev/null || { echo "sound-start.sh: $tool is missing; not run" >&2; exit 1; }
done

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
recorder=
cleanup() {
    [ -z "$recorder" ] || kill "$recorder" 2>/dev/null || true
    pactl exit 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
pulseaudio -D -n --exit-idle-time=-1 --log-target=file:"$runtime/log" \
    --load="module-null-sink sink_name=probe rate=44100" --load=module-native-protocol-unix
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink probe

parec -d probe.monitor --raw --format=s16le --rate=44100 --channels=1 --latency-msec=10 \
    >"$runtime/recorded.raw" &
recorder=$!
sleep 0.5
for _ in $(seq "$runs"); do
    "$player" "$module" >/dev/null
    sleep 0.5
done
sleep 2
kill -INT $recorder
wait $recorder 2>/dev/null || true
recorder=

python3 - "$runtime/recorded.raw" <<'EOF'
import array, sys
rate = 44100
data = open(sys.argv[1], "rb").read()
samples = array.array("h")
samples.frombytes(data[: len(data) // 2 * 2])
loud = [i for i, s in enumerate(samples) if abs(s) > 300]
tones = []
for i in loud:  # tones apart by more than 0,2 s of quiet
    if tones and i - tones[-1][1] <= rate // 5:
        tones[-1][1] = i
    else:
        tones.append([i, i])
for first, last in tones:
    # The tone rises from 2 000 to 16 000 over its 300 ms.
    strength = max(abs(s) for s in samples[first : first + 45])
    print("first tone: %.0f ms of its start lost, %.1f ms of 300 heard"
          % (max(0.0, (strength - 2000) / 14000 * 300 - 1), (last - first + 1) * 1000 / rate))
EOF
