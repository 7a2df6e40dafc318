#!/usr/bin/env bash
# The committed VGA font data is exactly what tools/vga_font makes of the
# installed console fonts; exit 77 (skipped) without them or python3.
set -euo pipefail
source_dir=$1
[ -e /usr/share/consolefonts/Uni2-VGA16.psf.gz ] && command -v python3 >/dev/null || exit 77
diff <(python3 "$source_dir/tools/vga_font/make_vga_font.py") "$source_dir/art/pixels/vga_font_glyphs.cpp"
