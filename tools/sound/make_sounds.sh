#!/usr/bin/env bash
# Makes every sound of the game with sox, from nothing but oscillators and noise:
#
#   tools/sound/make_sounds.sh            # writes assets/sounds/
#   tools/sound/make_sounds.sh OUT_DIR    # writes elsewhere, to compare
#
# Effects are 22050 Hz mono 16-bit WAV; the music is a 12.8 s loop in Ogg Vorbis. Runs are
# repeatable (sox -R): the same script gives the same files. Levels: each sound is normalised to
# its own peak (never above -5 dBFS), chosen so that the effects' RMS levels sit between -23 and
# -16 dBFS (the low landing thud lowest), the gacha tick (many per spin) near -24, and the music
# near -22 before its own volume in sounds.json; square waves get low peaks because their RMS is
# close to their peak. The headroom is for sounds that start together (landing and score, over
# the music), which the mixer adds up. Check with `sox FILE -n stats`.
set -euo pipefail

RATE=22050
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$root/assets/sounds}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# sox with our format and repeatable noise and dither.
gen() { sox -R -n -r "$RATE" -c 1 -b 16 "$@"; }
fx() { sox -R "$@"; }

# A struck note: pitch in semitones from A4 (%0 = 440 Hz), length in seconds, wave type.
# Attack of 3 ms, then a fall as (1 - t)^2 (two linear fades: -12 dB at half the note) that
# reaches silence exactly at the end of the note, so notes laid end to end never click.
# Marimba-like: the fundamental plus a soft partial two octaves up that dies away much faster.
note() {
  local file=$1 semitones=$2 length=$3 wave=${4:-sine}
  gen "$tmp/a.wav" synth "$length" "$wave" "%$semitones"
  gen "$tmp/b.wav" synth "$length" sine "%$((semitones + 24))" fade l 0 "$length" "$length"
  fx -m -v 0.85 "$tmp/a.wav" -v 0.15 "$tmp/b.wav" "$file" \
    fade t 0.003 "$length" "$(awk -v l="$length" 'BEGIN { print l - 0.003 }')" \
    fade t 0 "$length" "$length"
}

rest() { gen "$1" trim 0 "$2"; }

# Lays out a line of notes ("-" is a rest) of one length into one file.
line() {
  local file=$1 length=$2 wave=$3
  shift 3
  local parts=() i=0
  for n in "$@"; do
    local part="$tmp/line_$i.wav"
    if [[ $n == - ]]; then rest "$part" "$length"; else note "$part" "$n" "$length" "$wave"; fi
    parts+=("$part")
    i=$((i + 1))
  done
  fx "${parts[@]}" "$file"
}

finish() {  # input, output, peak in dBFS
  fx "$1" -b 16 "$2" norm "$3"
}

# --- charge: a rising first part, then a hum that loops until the jump ----------------------
# The rise ends on the loop's pitch (660 and 990 Hz). The loop is 0.4 s of sines holding whole
# numbers of cycles of both tones and of its 10 Hz tremolo; it is cut from the second 0.4 s of
# the synthesis, past the oscillators' first sample, so it repeats without a seam.
gen "$tmp/rise.wav" synth 0.46 triangle 220:660 sine mix 330:990 \
  tremolo 14 30 fade q 0.01 0.46 0.015
finish "$tmp/rise.wav" "$out/charge_rise.wav" -10
gen "$tmp/hum.wav" synth 0.8 sine 660 sine mix 990 tremolo 10 40 trim 0.4 0.4
finish "$tmp/hum.wav" "$out/charge_loop.wav" -14

# --- jump: a quick upward sweep ---------------------------------------------------------------
gen "$tmp/jump.wav" synth 0.22 square 300:1200 gain -6 lowpass 2500 fade q 0.005 0.22 0.15
finish "$tmp/jump.wav" "$out/jump.wav" -15

# --- landing: a soft low thud with a little grit ----------------------------------------------
gen "$tmp/thud.wav" synth 0.18 sine 150:55 fade l 0.002 0.18 0.17
gen "$tmp/grit.wav" synth 0.18 brownnoise lowpass 900 fade l 0.001 0.18 0.17
fx -m -v 0.65 "$tmp/thud.wav" -v 0.3 "$tmp/grit.wav" "$tmp/landing.wav"
finish "$tmp/landing.wav" "$out/landing.wav" -8

# --- death: a falling, wobbling square -------------------------------------------------------
gen "$tmp/death.wav" synth 0.8 square 600:110 gain -6 lowpass 1800 tremolo 7 50 fade q 0.005 0.8 0.35
finish "$tmp/death.wav" "$out/death.wav" -12.5

# --- win: an arpeggio up to a held top note ---------------------------------------------------
line "$tmp/arp.wav" 0.12 triangle 3 7 10
note "$tmp/top.wav" 15 0.6 triangle
fx "$tmp/arp.wav" "$tmp/top.wav" "$tmp/win.wav"
finish "$tmp/win.wav" "$out/win.wav" -5

# --- score: a two-note coin chime -------------------------------------------------------------
note "$tmp/s1.wav" 19 0.08 sine
note "$tmp/s2.wav" 26 0.2 sine
fx "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/score.wav"
finish "$tmp/score.wav" "$out/score.wav" -8.5

# --- gacha highlight: a short bright tick, heard many times per spin --------------------------
note "$tmp/tick.wav" 24 0.06 triangle
finish "$tmp/tick.wav" "$out/gacha_highlight.wav" -13

# --- menus: two soft notes up to open, down to close ------------------------------------------
line "$tmp/open.wav" 0.08 sine 10 15
finish "$tmp/open.wav" "$out/menu_open.wav" -10
line "$tmp/close.wav" 0.08 sine 15 10
finish "$tmp/close.wav" "$out/menu_close.wav" -10

# --- button: a short click --------------------------------------------------------------------
gen "$tmp/click.wav" synth 0.04 sine 1400:900 fade l 0.001 0.04 0.038
finish "$tmp/click.wav" "$out/button.wav" -6

# --- music: 8 bars at 150 beats a minute (C G Am F C G F G), 12.8 s ---------------------------
# Eighth notes of 0.2 s (4410 samples) for the marimba tune, quarter notes of 0.4 s for the
# triangle bass, a quiet shaker on the off-beats. Every note ends in silence inside its slot and
# the parts have exactly the same length, so the loop joins without a click.
tune=(
  3 7 10 7 15 - 10 -
  2 5 10 5 14 - 10 -
  0 3 7 3 12 - 7 -
  8 12 15 12 8 - 3 -
  7 - 10 7 15 19 17 15
  17 - 14 10 5 10 14 17
  15 - 12 8 3 8 12 15
  14 - 10 - 5 - 2 -
)
bass=(
  -21 -14 -9 -14
  -26 -19 -14 -19
  -24 -17 -12 -17
  -28 -21 -16 -21
  -21 -14 -9 -14
  -26 -19 -14 -19
  -28 -21 -16 -21
  -26 -19 -14 -19
)
line "$tmp/tune.wav" 0.2 sine "${tune[@]}"
line "$tmp/bass.wav" 0.4 triangle "${bass[@]}"
gen "$tmp/shake.wav" synth 0.04 whitenoise highpass 6000 fade l 0.001 0.04 0.039 pad 0.1 0.06
shakes=()
for _ in $(seq 64); do shakes+=("$tmp/shake.wav"); done
fx "${shakes[@]}" "$tmp/shaker.wav"
fx -m -v 0.55 "$tmp/tune.wav" -v 0.38 "$tmp/bass.wav" -v 0.07 "$tmp/shaker.wav" "$tmp/music.wav"
fx "$tmp/music.wav" -b 16 "$tmp/music_norm.wav" norm -8
fx "$tmp/music_norm.wav" -C 3 "$out/bgm_loop.ogg"

echo "Sounds written to $out"
