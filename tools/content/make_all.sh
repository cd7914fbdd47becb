#!/usr/bin/env bash
# Regenerates every shipped image, sheet, font, sound and the character into Resources/.
# Needs the Debian packages python3-cairo, python3-pil (JPEG pages), sox and lame.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/python3 make_art.py
/usr/bin/python3 make_fonts.py
/usr/bin/python3 make_character.py
/usr/bin/python3 make_icons.py
./make_sounds.sh
# The levels last: their editor tile set shows the pieces drawn above.
/usr/bin/python3 ../levels/build_levels.py
