#!/usr/bin/env bash
# Synthesises every sound of the game with sox and encodes it to mp3 with lame.
# Usage: tools/content/make_sounds.sh [out-folder]   (default Resources/mp3)
# Needs: sox, lame (Debian packages of the same names).
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=${1:-Resources/mp3}
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
RATE=44100
# Repeatable noise and dither, so the files only change when the script does.
export SOX_OPTS="-R"

# synth NAME SOX-EFFECTS...  -> $TMP/NAME.wav (mono)
synth() { local n=$1; shift; sox -q -n -r $RATE -c 1 -b 16 "$TMP/$n.wav" "$@"; }
# mixdown NAME parts...      -> $TMP/NAME.wav, the parts summed
mixdown() { local n=$1; shift; sox -q -G -m "${@/#/$TMP/}" "$TMP/$n.wav" norm -3; }
# effect files get a short tail of silence trimmed and are normalised
encode() {
  local n=$1 q=${2:-5}
  sox -q "$TMP/$n.wav" "$TMP/$n.n.wav" norm -2
  lame --quiet -V "$q" --resample 44.1 -m m "$TMP/$n.n.wav" "$OUT/$n.mp3"
}
# one plucked note (semitones from A440) of length L with a short decay
note() { echo "synth $2 pluck %$1 fade 0.003 $2 $(awk "BEGIN{print $2*0.6}")"; }

# ---------------------------------------------------------------- interface
synth btn_click synth 0.07 sine 1500:900 fade 0.002 0.07 0.05 gain -3
encode btn_click
synth swap_ok synth 0.16 sine 520:980 fade 0.005 0.16 0.1 gain -4
encode swap_ok
synth collect synth 0.25 pluck %19 fade 0 0.25 0.2 : synth 0.25 pluck %26 fade 0 0.25 0.22
encode collect
synth start1 $(note 3 0.12) : $(note 7 0.12) : $(note 10 0.12) : $(note 15 0.4)
encode start1
synth get_Star synth 0.5 pluck %27 pluck %31 fade 0 0.5 0.45 chorus 0.6 0.9 50 0.4 0.25 2 -t
encode get_Star
synth getward $(note 10 0.1) : $(note 14 0.1) : $(note 17 0.1) : $(note 22 0.5)
encode getward
synth span_click synth 0.02 square 1800 fade 0 0.02 0.015 gain -8 pad 0 0.06
sox -q "$TMP/span_click.wav" "$TMP/span_a.wav" repeat 14
sox -q "$TMP/span_click.wav" "$TMP/span_b.wav" pad 0 0.08 repeat 6
sox -q "$TMP/span_click.wav" "$TMP/span_c.wav" pad 0 0.2 repeat 3
sox -q "$TMP/span_a.wav" "$TMP/span_b.wav" "$TMP/span_c.wav" "$TMP/span.wav"
encode span

# ---------------------------------------------------------------- board
synth normalclear synth 0.22 pluck %15 pluck %19 fade 0 0.22 0.18
encode normalclear
# One chime per cascade wave, each a semitone or two higher than the last.
steps=(0 2 4 5 7 9 11 12 14 16 17 19 21 23 24)
for i in $(seq 1 15); do
  s=${steps[$((i-1))]}
  synth fall_sound$i synth 0.3 pluck %$((s+7)) pluck %$((s+12)) fade 0 0.3 0.26
  encode fall_sound$i
done
synth boom_n synth 0.9 brownnoise fade 0 0.9 0.85 lowpass 500 gain 4
synth boom_s synth 0.9 sine 90:35 fade 0 0.9 0.8
mixdown boom boom_n.wav boom_s.wav
encode boom
synth paopao synth 0.08 sine 300:1400 fade 0 0.08 0.03 : synth 0.1 sine 500:1800 fade 0 0.1 0.05
encode paopao
synth colorfruit $(note 15 0.07) : $(note 19 0.07) : $(note 22 0.07) : $(note 27 0.07) : $(note 31 0.07) : $(note 34 0.3)
encode colorfruit
synth lo_w synth 0.4 pinknoise highpass 1500 fade 0.05 0.4 0.3 gain -6
synth lo_s synth 0.4 sine 400:2400 fade 0.02 0.4 0.3 gain -10
mixdown lineorrowclear lo_w.wav lo_s.wav
encode lineorrowclear
synth win_movestar synth 0.3 sine 700:2600 fade 0.01 0.3 0.2 gain -4
encode win_movestar
synth chick synth 0.06 sine 2200:3200 fade 0 0.06 0.02 : synth 0.04 sine 100 vol 0 : synth 0.07 sine 2400:3400 fade 0 0.07 0.03
encode chick
synth bi_n synth 0.25 whitenoise highpass 3000 fade 0 0.25 0.22 gain -4
synth bi_p synth 0.25 pluck %32 pluck %36 fade 0 0.25 0.2
mixdown binsui bi_n.wav bi_p.wav
encode binsui
synth lolly synth 0.12 sine 900:400 fade 0 0.12 0.08 : synth 0.1 pluck %24 fade 0 0.1 0.08
encode lolly
synth cl_h synth 0.9 sawtooth 110 tremolo 18 60 lowpass 900 fade 0.05 0.9 0.2 gain -6
synth cl_n synth 0.9 pinknoise bandpass 1200 600 fade 0.05 0.9 0.2 gain -8
mixdown Cleaner cl_h.wav cl_n.wav
encode Cleaner
synth cr_w synth 0.35 pinknoise lowpass 2500 fade 0.05 0.35 0.3 gain -10
synth cr_d synth 0.35 sine 100 vol 0 : synth 0.3 pluck %22 fade 0 0.3 0.25
mixdown Cream cr_w.wav cr_d.wav
encode Cream
synth knock synth 0.08 brownnoise lowpass 1200 fade 0 0.08 0.07 : synth 0.08 sine 100 vol 0
sox -q "$TMP/knock.wav" "$TMP/Shears.wav" repeat 1
encode Shears
synth sh_n synth 0.25 pinknoise bandpass 800 500 fade 0.01 0.25 0.2
synth sh_t synth 0.25 sine 160:60 fade 0 0.25 0.2
mixdown shoves sh_n.wav sh_t.wav
encode shoves

# ---------------------------------------------------------------- praise and results
synth Wonderful synth 0.6 pluck %15 pluck %19 pluck %22 pluck %27 fade 0 0.6 0.5 chorus 0.6 0.9 50 0.4 0.25 2 -t
encode Wonderful
synth WinComplete $(note 10 0.1) : $(note 14 0.1) : $(note 17 0.1) : $(note 22 0.15) : $(note 17 0.1) : $(note 22 0.5)
encode WinComplete
synth win_a $(note 3 0.15) : $(note 7 0.15) : $(note 10 0.15) : $(note 15 0.3) : $(note 10 0.15) : $(note 15 0.8)
synth win_b synth 0.6 pluck %-9 fade 0 0.6 0.5 : synth 0.6 pluck %-5 fade 0 0.6 0.5 : synth 0.6 pluck %-2 fade 0 0.6 0.5
mixdown win win_a.wav win_b.wav
encode win

# ---------------------------------------------------------------- music
# Music sits below the effects. Loops of whole bars: every note fades out inside its own slot, so the end
# joins the start without a click. 8th notes at 120 bpm (0.25 s).
E=0.25
tone() {  # wave semitone length gain
  if [ "$2" = "-" ]; then echo "synth $3 sine 100 vol 0"; else
  echo "synth $3 $1 %$2 fade 0.004 $3 0.05 gain $4"; fi
}
line() {  # NAME wave gain notes...  -> one track
  local n=$1 wave=$2 g=$3; shift 3
  local args=() first=1
  for s in "$@"; do
    [ $first -eq 1 ] || args+=(":")
    first=0
    read -ra part <<<"$(tone "$wave" "$s" "$E" "$g")"
    args+=("${part[@]}")
  done
  synth "$n" "${args[@]}"
}
# Game_bg: bright C major, I-vi-IV-V, 8 bars.
line gm_mel square -18 \
  3 7 10 7 15 - 14 10   3 7 10 15 14 10 7 -   0 3 7 3 12 - 10 7   5 8 12 8 10 - 7 5 \
  3 7 10 7 15 - 14 10   15 14 12 10 12 - 10 -  8 12 15 12 17 15 12 8  10 7 5 2 3 - - -
line gm_arp triangle -14 \
  -9 -5 -2 -5 -9 -5 -2 -5  -12 -9 -5 -9 -12 -9 -5 -9  -16 -12 -9 -12 -16 -12 -9 -12  -14 -10 -7 -10 -14 -10 -7 -10 \
  -9 -5 -2 -5 -9 -5 -2 -5  -12 -9 -5 -9 -12 -9 -5 -9  -16 -12 -9 -12 -16 -12 -9 -12  -14 -10 -7 -10 -14 -10 -7 -10
line gm_bass sine -6 \
  -21 - -21 - -21 - -21 -  -24 - -24 - -24 - -24 -  -28 - -28 - -28 - -28 -  -26 - -26 - -26 - -26 - \
  -21 - -21 - -21 - -21 -  -24 - -24 - -24 - -24 -  -28 - -28 - -28 - -28 -  -26 - -26 - -26 - -26 -
sox -q -m "$TMP/gm_mel.wav" "$TMP/gm_arp.wav" "$TMP/gm_bass.wav" "$TMP/Game_bg.wav" norm -9
lame --quiet -V 6 -m m "$TMP/Game_bg.wav" "$OUT/Game_bg.mp3"
# bgm (menus and map): calmer, F major, 8 bars.
E=0.3
line bg_mel triangle -12 \
  8 - 12 - 15 - 12 -  10 - 13 - 17 - 13 -  8 - 12 - 15 - 20 -  19 - 15 - 12 - - - \
  5 - 8 - 12 - 8 -  7 - 10 - 14 - 10 -  8 - 12 - 15 - 12 -  10 - 7 - 8 - - -
line bg_arp sine -16 \
  -4 0 3 0 -4 0 3 0  -2 1 5 1 -2 1 5 1  -4 0 3 0 -4 0 3 0  -5 -2 2 -2 -5 -2 2 -2 \
  -7 -4 0 -4 -7 -4 0 -4  -5 -2 2 -2 -5 -2 2 -2  -4 0 3 0 -4 0 3 0  -5 -2 2 -2 -4 - - -
line bg_bass sine -6 \
  -16 - - - -16 - - -  -14 - - - -14 - - -  -16 - - - -16 - - -  -17 - - - -17 - - - \
  -19 - - - -19 - - -  -17 - - - -17 - - -  -16 - - - -16 - - -  -17 - - - -16 - - -
sox -q -m "$TMP/bg_mel.wav" "$TMP/bg_arp.wav" "$TMP/bg_bass.wav" "$TMP/bgm.wav" norm -9
lame --quiet -V 6 -m m "$TMP/bgm.wav" "$OUT/bgm.mp3"

echo "wrote $(ls "$OUT"/*.mp3 | wc -l) sounds into $OUT"
