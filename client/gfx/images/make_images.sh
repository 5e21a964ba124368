#!/usr/bin/env bash
# Draws the client's built-in pictures with ImageMagick and writes them as
# 8-bit RGBA PNG files next to this script. The build embeds the PNG files,
# so run this only to change the artwork, then commit the PNG files with it.
# The fonts are the URW and DejaVu fonts of the Debian packages fonts-urw-base35
# and fonts-dejavu-core.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
# No time stamps or other chunks that would change the bytes on every run.
OUT=(-strip -define png:exclude-chunks=date,time -depth 8)

# 192 x 43: the game's name in white script on transparent.
"$CONVERT" -size 192x43 xc:none -font Z003-Medium-Italic -pointsize 40 -fill white \
  -gravity center -annotate +0+1 'Varnholm' "${OUT[@]}" PNG32:varnholm_text_transparent_white.png

# 21 x 21: a grey padlock (shackle, body, dark keyhole).
"$CONVERT" -size 21x21 xc:none \
  -fill none -stroke '#a0a0a0' -strokewidth 2 -draw 'arc 5,2 15,16 180,360' \
  -draw 'line 5,9 5,10' -draw 'line 15,9 15,10' \
  -stroke '#707070' -strokewidth 1 -fill '#b4b4b4' -draw 'roundrectangle 3,9 17,19 2,2' \
  -stroke none -fill '#404040' -draw 'circle 10,13 10,11.5' -draw 'rectangle 9.5,13 10.5,17' \
  "${OUT[@]}" PNG32:lock.png

# 17 x 17: a red sword, point up and right, crossed out.
"$CONVERT" -size 17x17 xc:none -stroke '#e02020' -strokewidth 2 \
  -draw 'line 4,12 13,3' -draw 'line 3,9 7,13' -stroke '#a01010' -draw 'line 2,14 4,12' \
  -stroke '#ffffff' -strokewidth 1.5 -draw 'line 2,2 14,14' \
  "${OUT[@]}" PNG32:unwield.png

# 17 x 17: light cyan letters Z z z rising to the right (a sleep sign).
"$CONVERT" -size 17x17 xc:none -font DejaVu-Sans-Bold -fill '#a0ffff' \
  -pointsize 9 -annotate +0+16 'Z' -pointsize 7 -annotate +7+10 'z' \
  -pointsize 5 -annotate +12+5 'z' "${OUT[@]}" PNG32:sleep.png

# 17 x 17: an open hand (four fingers, thumb, palm) in the given colour.
hand() {
  "$CONVERT" -size 17x17 xc:none -fill "$1" -stroke none \
    -draw 'roundrectangle 4,8 13,15 2,2' \
    -draw 'roundrectangle 4,3 5.8,10 1,1' -draw 'roundrectangle 6.4,1 8.2,10 1,1' \
    -draw 'roundrectangle 8.8,1.5 10.6,10 1,1' -draw 'roundrectangle 11.2,3.5 13,10 1,1' \
    -draw 'polygon 13,11 15.5,7 16.5,8 14,13' "${OUT[@]}" "PNG32:$2"
}
hand '#e02828' burn2.png
hand '#a8c8ff' shock2.png
hand '#30c030' sicken2.png

# The program's icon for the desktop, 256 x 256 and made smaller to 128 and
# 48: the V of the game's name, in the script of the logo above, in white on
# a rounded tile of deep sea blue, with the gold of the welcome banner as its
# rim and a line of waves for the tide that keeps the old roads.
"$CONVERT" -size 256x256 radial-gradient:'#2f7aa3'-'#07182a' \
  \( -size 256x256 xc:none -fill white -draw 'roundrectangle 8,8 247,247 46,46' \) \
  -alpha off -compose CopyOpacity -composite -compose Over \
  -fill none -stroke '#d8a838' -strokewidth 7 -draw 'roundrectangle 12,12 243,243 42,42' \
  -fill none -stroke '#8fd0ee' -strokewidth 6 \
  -draw 'path "M 40,214 Q 58,200 76,214 Q 94,228 112,214 Q 130,200 148,214 Q 166,228 184,214 Q 202,200 220,214"' \
  -stroke none -fill white -font Z003-Medium-Italic -pointsize 224 -gravity center \
  -annotate +4-18 'V' "${OUT[@]}" PNG32:varnholm_icon_256.png
for size in 128 48; do
  "$CONVERT" varnholm_icon_256.png -filter Lanczos -resize ${size}x${size} "${OUT[@]}" \
    PNG32:varnholm_icon_${size}.png
done
