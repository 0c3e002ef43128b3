#!/usr/bin/env bash
# The app's window as a player without a GPU runs it: under one Xvfb, beside a Debian GTK puzzle
# (sgt-flood from sgt-puzzles, installed here only for this comparison), prints for each window its
# steady-state CPU share (from /proc over a quiet stretch) and its peak RSS (/usr/bin/time -v), and
# the app's start to its first shown frame (median of five).
#
#   bench/window_run.sh [--app PATH] [--scene NAME] [--seconds N] [-- APP_OPTIONS...]
#
# By default the app is built in Release (build-bench) and shows MainScene, where nothing moves.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="" scene="MainScene" seconds=10 extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --app) app="$2"; shift 2 ;;
    --scene) scene="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

"$root/scripts/deps"
need=()
for p in sgt-puzzles time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${need[@]}"
fi
if [ -z "$app" ]; then
  build="$root/build-bench"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIO_TESTS=OFF -DTRIO_BENCH=ON >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target trio >/dev/null
  app="$build/app/trio"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/inside.sh" <<'INSIDE'
set -euo pipefail
work="$1" app="$2" scene="$3" seconds="$4"; shift 4
tick="$(getconf CLK_TCK)"
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The process /usr/bin/time started.
child_of() { local c=""; for _ in $(seq 50); do c="$(pgrep -P "$1" | head -1 || true)"; [ -n "$c" ] && break; sleep 0.1; done; echo "$c"; }
now_ms() { date +%s%3N; }

# Start to first shown frame: from launching the program to the line it logs on showing it.
starts=()
mkfifo "$work/log"
for i in 1 2 3 4 5; do
  t0="$(now_ms)"
  "$app" --scene Splash --data-dir "$work/data-start" "$@" >"$work/log" 2>&1 &
  pid=$!
  # An app that never says so (an older build) counts as not measured.
  while IFS= read -r -t 10 line; do
    case "$line" in *"first frame shown"*) starts+=($(( $(now_ms) - t0 ))); break ;; esac
  done <"$work/log" || true
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
start_median="not measured"
[ ${#starts[@]} -gt 0 ] && start_median="$(printf '%s\n' "${starts[@]}" | sort -n | sed -n "$(( (${#starts[@]} + 1) / 2 ))p") ms"

/usr/bin/time -v -o "$work/sgt.time" /usr/games/sgt-flood >/dev/null 2>&1 &
sgt_time=$!
/usr/bin/time -v -o "$work/app.time" "$app" --scene "$scene" --data-dir "$work/data" "$@" >"$work/app.log" 2>&1 &
app_time=$!
sgt="$(child_of $sgt_time)" trio="$(child_of $app_time)"
sleep 3  # past start-up, into the steady state
a0="$(cpu_ticks "$trio")" s0="$(cpu_ticks "$sgt")" t0="$(now_ms)"
sleep "$seconds"
a1="$(cpu_ticks "$trio")" s1="$(cpu_ticks "$sgt")" t1="$(now_ms)"
app_hwm="$(awk '/VmHWM/ { print $2 }' "/proc/$trio/status")"
kill -TERM "$trio" "$sgt"
wait "$app_time" "$sgt_time" || true
peak() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
share() { awk -v d="$1" -v tick="$tick" -v ms="$2" 'BEGIN { printf "%.1f", 100 * d / tick / (ms / 1000) }'; }
app_rss="$(peak "$work/app.time")" sgt_rss="$(peak "$work/sgt.time")"
app_cpu="$(share $((a1 - a0)) $((t1 - t0)))" sgt_cpu="$(share $((s1 - s0)) $((t1 - t0)))"
awk -v ac="$app_cpu" -v sc="$sgt_cpu" -v ar="$app_rss" -v sr="$sgt_rss" -v hwm="$app_hwm" 'BEGIN {
  printf "%-12s %12s %14s\n", "window", "CPU % core", "peak RSS MB"
  printf "%-12s %12s %14.1f\n", "trio", ac, ar / 1024
  printf "%-12s %12s %14.1f\n", "sgt-flood", sc, sr / 1024
  printf "peak RSS trio / sgt-flood: %.2f (trio VmHWM %d kB)\n", ar / sr, hwm
}'

printf 'start to first shown frame: median %s (runs: %s ms)\n' "$start_median" "${starts[*]}"
INSIDE
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inside.sh" "$work" "$app" "$scene" "$seconds" "${extra[@]}"
