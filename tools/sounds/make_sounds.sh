#!/usr/bin/env bash
# Synthesises every sound effect and the background music loop of the app with sox and writes
# them to assets/Sounds/<name>.ogg (mono, 22050 Hz, Ogg Vorbis). Needs the Debian packages sox and
# libsox-fmt-all. Run from anywhere: tools/sounds/make_sounds.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/Sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# -R: repeatable noise and stream ids, so a rerun writes the same files
sox() { command sox -R "$@"; }

# pluck needs 44.1 kHz: everything is made at that rate and resampled on encoding
RATE=44100
OUT_RATE=22050

# Semitones from A4 for a note name such as C5, F#3 or Bb4 (sox reads "%N" as that pitch).
st() {
  local n=$1 letter=${1:0:1} acc="" oct
  case ${n:1:1} in '#'|b) acc=${n:1:1}; oct=${n:2} ;; *) oct=${n:1} ;; esac
  local off
  case $letter in C) off=0 ;; D) off=2 ;; E) off=4 ;; F) off=5 ;; G) off=7 ;; A) off=9 ;; B) off=11 ;; esac
  [ "$acc" = "#" ] && off=$((off + 1))
  [ "$acc" = "b" ] && off=$((off - 1))
  echo "%$(((oct - 4) * 12 + off - 9))"
}

# gen FILE DUR SYNTH-SPEC... [: EFFECTS...]: one mono clip in $tmp
gen() {
  local file=$1 dur=$2; shift 2
  local spec=() fx=()
  while [ $# -gt 0 ] && [ "$1" != ":" ]; do spec+=("$1"); shift; done
  [ $# -gt 0 ] && { shift; fx=("$@"); }
  local voices=0 w
  for w in "${spec[@]}"; do
    case $w in sine|square|triangle|sawtooth|trapezium|exp|whitenoise|pinknoise|brownnoise|pluck|tpdfnoise) voices=$((voices + 1)) ;; esac
  done
  if [ "$voices" -gt 1 ]; then
    sox -c "$voices" -r $RATE -n "$tmp/$file.wav" synth "$dur" "${spec[@]}" remix - "${fx[@]}"
  else
    sox -c 1 -r $RATE -n "$tmp/$file.wav" synth "$dur" "${spec[@]}" "${fx[@]}"
  fi
}

# note FILE WAVE NOTE DUR [DECAY]: one enveloped note; the decay is the fade-out length
note() {
  local file=$1 wave=$2 pitch=$3 dur=$4 decay=${5:-$4}
  gen "$file" "$dur" "$wave" "$(st "$pitch")" : fade h 0.004 "$dur" "$decay"
}

# bell FILE NOTE DUR: sine with a quieter octave and twelfth, struck and decaying
bell() {
  local file=$1 f=$2 dur=$3
  local s; s=$(st "$f"); s=${s#%}
  gen "$file" "$dur" sine "%$s" sine "%$((s + 12))" sine "%$((s + 19))" : fade h 0.003 "$dur" "$dur"
}

# seq_wave OUT WAVE SLOT NOTE...: notes of equal length one after another
seq_wave() {
  local outf=$1 wave=$2 slot=$3; shift 3
  local files=() i=0 n
  for n in "$@"; do
    note "${outf}_$i" "$wave" "$n" "$slot" "$(awk "BEGIN{print $slot*0.85}")"
    files+=("$tmp/${outf}_$i.wav"); i=$((i + 1))
  done
  sox "${files[@]}" "$tmp/$outf.wav"
}

# mixdown OUT IN IN...: sum of two or more clips (shorter ones padded with silence)
mixdown() {
  local outf=$1; shift
  local args=() f v
  v=$(awk "BEGIN{print 1/$#}")
  for f in "$@"; do args+=(-v "$v" "$tmp/$f.wav"); done
  sox -m "${args[@]}" "$tmp/$outf.wav"
}

# delayed OUT IN SECONDS: the clip with silence in front
delayed() { sox "$tmp/$2.wav" "$tmp/$1.wav" pad "$3"; }

# finish NAME IN LEVEL [EFFECTS...]: normalise to LEVEL dBFS and encode
finish() {
  local name=$1 in=$2 level=$3; shift 3
  sox "$tmp/$in.wav" -C 3 "$out/$name.ogg" gain -6 "$@" rate $OUT_RATE norm "$level"
}

# ---------------------------------------------------------------- effects
# button: a short bright tick
gen button_a 0.07 sine 1500-800 : fade h 0.002 0.07 0.06
gen button_b 0.02 pinknoise : highpass 2000 fade h 0.001 0.02 0.018 gain -12
mixdown button button_a button_b
finish button button -6

# popup: an airy whoosh that rises into a soft bloop
gen popup_air 0.28 pinknoise : sinc 500-4000 fade h 0.12 0.28 0.14 gain -6
gen popup_tone 0.22 sine 320-900 : fade h 0.02 0.22 0.16
delayed popup_tone2 popup_tone 0.06
mixdown popup popup_air popup_tone2
finish popup popup -5

# coin: two quick ringing notes, the classic pick-up
note coin_1 triangle B5 0.07 0.02
bell coin_2 E6 0.32
sox "$tmp/coin_1.wav" "$tmp/coin_2.wav" "$tmp/coin.wav"
finish coin coin -5 lowpass 6000

# achive: a rising arpeggio that opens into a chord
seq_wave achive_run triangle 0.08 C5 E5 G5
bell achive_top C6 0.6
bell achive_mid G5 0.6
mixdown achive_end achive_top achive_mid
sox "$tmp/achive_run.wav" "$tmp/achive_end.wav" "$tmp/achive.wav"
finish achievement achive -4 pad 0 0.15 reverb 35 50 40

# task: a gentle two-note chime
bell task_1 G5 0.14
bell task_2 C6 0.45
sox "$tmp/task_1.wav" "$tmp/task_2.wav" "$tmp/task.wav"
finish task_done task -5 pad 0 0.15 reverb 30 60 30

# click_1: a soft wooden tap for blocks and tiles
gen click1_a 0.08 pluck "$(st E4)" : lowpass 2500 fade h 0.001 0.08 0.07
gen click1_b 0.04 sine 420-220 : fade h 0.001 0.04 0.035
mixdown click_1 click1_a click1_b
finish tap_block click_1 -6

# click_2: a round blip for each cell of a line
gen click_2 0.07 sine 700-1100 sine 1400-2200 : fade h 0.002 0.07 0.05
finish tap_line click_2 -7

# clear_1: a sweep up into a bright chime (game-1 merge)
gen clear1_sweep 0.12 sine 420-1050 : fade h 0.01 0.12 0.04
bell clear1_bell A5 0.35
sox "$tmp/clear1_sweep.wav" "$tmp/clear1_bell.wav" "$tmp/clear_1.wav"
finish merge_g1 clear_1 -4 pad 0 0.1 reverb 25 50 30

# clear_2: a plucked three-note run (game-2 merge)
seq_wave clear2_run pluck 0.06 D5 F#5
gen clear2_top 0.3 pluck "$(st A5)" : fade h 0.002 0.3 0.28
sox "$tmp/clear2_run.wav" "$tmp/clear2_top.wav" "$tmp/clear_2.wav"
finish merge_g2 clear_2 -4 pad 0 0.1 reverb 25 50 30

# newNum: a sparkling high arpeggio
seq_wave newnum_run sine 0.07 C6 E6 G6
bell newnum_top C7 0.4
sox "$tmp/newnum_run.wav" "$tmp/newnum_top.wav" "$tmp/newNum.wav"
finish new_number newNum -4 tremolo 14 30 pad 0 0.2 reverb 40 40 50

# item_bomb: a low boom with a noisy tail
gen bomb_thump 0.4 sine 140-38 : fade h 0.002 0.4 0.36
gen bomb_noise 0.65 brownnoise : lowpass 1100 fade l 0.002 0.65 0.6
mixdown item_bomb bomb_thump bomb_noise
finish prop_bomb item_bomb -2 overdrive 6

# item_hammer: a metallic clank and a short ring
gen hammer_hit 0.03 whitenoise : bandpass 3000 1q fade h 0.001 0.03 0.028
gen hammer_ring 0.32 sine 523 sine 1391 sine 2793 : fade h 0.001 0.32 0.3
mixdown item_hammer hammer_hit hammer_ring
finish prop_hammer item_hammer -3 pad 0 0.08 reverb 20 70 20

# item_star: a magic shimmer going down and up again
seq_wave star_run triangle 0.05 G6 E6 C6 G5 C6 E6 G6 C7
bell star_ring C7 0.35
sox "$tmp/star_run.wav" "$tmp/star_ring.wav" "$tmp/item_star.wav"
finish prop_star item_star -5 tremolo 18 40 pad 0 0.2 reverb 50 40 60

# star_2: game-3 win, a rolled chord with a sparkle on top
bell s2_a C5 0.9
bell s2_b E5 0.84
bell s2_c G5 0.78
bell s2_d C6 0.72
delayed s2_b2 s2_b 0.06
delayed s2_c2 s2_c 0.12
delayed s2_d2 s2_d 0.18
gen s2_sp 0.3 sine 2600-3600 : tremolo 20 60 fade h 0.02 0.3 0.25 gain -10
delayed s2_sp2 s2_sp 0.22
mixdown star_2 s2_a s2_b2 s2_c2 s2_d2 s2_sp2
finish level_win star_2 -3 pad 0 0.1 reverb 40 50 50

# victory: a short brass-like fanfare for the result dialogs
seq_wave vic_run_t triangle 0.11 G4 C5 E5
seq_wave vic_run_s square 0.11 G4 C5 E5
mixdown vic_run vic_run_t vic_run_s
note vic_top_t triangle G5 0.55 0.45
note vic_top_s square G5 0.55 0.45
note vic_low_t triangle C5 0.55 0.45
note vic_mid_t triangle E5 0.55 0.45
mixdown vic_end vic_top_t vic_top_s vic_low_t vic_mid_t
sox "$tmp/vic_run.wav" "$tmp/vic_end.wav" "$tmp/victory.wav"
finish victory victory -3 lowpass 3500 pad 0 0.1 reverb 30 50 40

# ---------------------------------------------------------------- music loops
# render_loop NAME: one loop of eight bars of $BAR seconds from the arrays chords, roots and arps
# (a pad, a bass on each half bar, a plucked arpeggio of eight eighths). The loop is rendered three
# times and passed through the reverb, then the middle copy is kept, so the tail of each pass flows
# into the next: no seam.
render_loop() {
  local name=$1 i a b c r
  local pad_files=() bass_files=() arp_files=()
  for i in "${!chords[@]}"; do
    read -r a b c <<<"${chords[$i]}"
    gen "pad_$i" $BAR sine "$(st "$a")" sine "$(st "$b")" sine "$(st "$c")" triangle "$(st "$a")" \
      : tremolo 0.4 20 fade h 0.5 $BAR 0.9
    pad_files+=("$tmp/pad_$i.wav")
    r=${roots[$i]}
    note "bass_${i}_a" triangle "$r" "$(awk "BEGIN{print $BAR / 2}")" 1.0
    note "bass_${i}_b" triangle "$r" "$(awk "BEGIN{print $BAR / 2}")" 1.0
    bass_files+=("$tmp/bass_${i}_a.wav" "$tmp/bass_${i}_b.wav")
    # shellcheck disable=SC2086
    seq_wave "arp_$i" pluck "$(awk "BEGIN{print $BAR / 8}")" ${arps[$i]}
    arp_files+=("$tmp/arp_$i.wav")
  done
  sox "${pad_files[@]}" "$tmp/m_pad.wav"
  sox "${bass_files[@]}" "$tmp/m_bass.wav" lowpass 400
  sox "${arp_files[@]}" "$tmp/m_arp.wav" lowpass 3000
  sox -m -v 0.25 "$tmp/m_pad.wav" -v 0.4 "$tmp/m_bass.wav" -v 0.3 "$tmp/m_arp.wav" "$tmp/m_one.wav"
  sox "$tmp/m_one.wav" "$tmp/m_one.wav" "$tmp/m_one.wav" "$tmp/m_three.wav" reverb 45 60 70
  local len
  len=$(soxi -D "$tmp/m_one.wav")
  sox "$tmp/m_three.wav" -C 1 "$out/$name.ogg" trim "$len" "$len" rate $OUT_RATE norm -5
}

# bg_music: 100 bpm, eight bars of 2.4 s (19.2 s)
BAR=2.4
chords=("C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4" "C4 E4 G4" "E3 G3 B3" "F3 A3 C4" "G3 B3 D4")
roots=(C2 A2 F2 G2 C2 E2 F2 G2)
arps=("C5 E5 G5 C6 G5 E5 G5 E5" "A4 C5 E5 A5 E5 C5 E5 C5" "F4 A4 C5 F5 C5 A4 C5 A4" "G4 B4 D5 G5 D5 B4 D5 B4"
      "C5 E5 G5 C6 E6 C6 G5 E5" "E4 G4 B4 E5 G5 E5 B4 G4" "F4 A4 C5 F5 A5 F5 C5 A4" "G4 B4 D5 G5 B5 G5 F5 D5")
render_loop bg_music

# lobby_music: the 3D lobby, calmer, 80 bpm in D (eight bars of 3 s)
BAR=3.0
chords=("D4 F#4 A4" "B3 D4 F#4" "G3 B3 D4" "A3 C#4 E4" "D4 F#4 A4" "F#3 A3 C#4" "G3 B3 D4" "A3 C#4 E4")
roots=(D2 B1 G2 A2 D2 F#2 G2 A2)
arps=("D5 A4 F#5 A4 D5 A4 F#5 A4" "B4 F#4 D5 F#4 B4 F#4 D5 F#4" "G4 D5 B4 D5 G4 D5 B4 D5" "A4 E5 C#5 E5 A4 E5 C#5 E5"
      "D5 A4 F#5 A5 F#5 D5 A4 F#4" "F#4 C#5 A4 C#5 F#4 C#5 A4 C#5" "G4 D5 B4 G5 B4 D5 G4 B4" "A4 C#5 E5 A5 E5 C#5 A4 E4")
render_loop lobby_music

echo "sounds written to $out"
