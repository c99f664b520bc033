#!/usr/bin/env bash
# Makes the tiny test clips committed beside this script (64 x 64 pixels, a few
# kilobytes each), so that most tests need no ffmpeg command (the clips tagged with a
# display turn are made by the tests themselves, see MediaFixture.h). Run it again
# only to change the clips; the output is deterministic for a given ffmpeg build.
set -euo pipefail
cd "$(dirname "$0")"

encode() { # name seconds with_audio
  local name=$1 seconds=$2 audio=$3
  local inputs=(-f lavfi -i "testsrc2=size=64x64:rate=30:duration=${seconds}")
  local maps=(-map 0:v)
  if [ "$audio" = yes ]; then
    inputs+=(-f lavfi -i "sine=frequency=440:sample_rate=8000:duration=${seconds}")
    maps+=(-map 1:a -c:a aac -ac 1 -b:a 8k)
  fi
  ffmpeg -hide_banner -loglevel error -y "${inputs[@]}" "${maps[@]}" \
    -c:v libx264 -preset veryslow -crf 40 -pix_fmt yuv420p -g 30 -bf 2 \
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
    -movflags +faststart "$name"
}

# Half a second of pure red, then half a second of pure blue: shows the pixel order
# and which picture is on screen at a time.
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=red:size=64x64:rate=30:duration=0.5" \
  -f lavfi -i "color=c=blue:size=64x64:rate=30:duration=0.5" \
  -filter_complex "[0:v][1:v]concat=n=2:v=1[v]" -map "[v]" \
  -c:v libx264 -preset veryslow -crf 20 -pix_fmt yuv420p -g 30 -bf 2 \
  -fflags +bitexact -flags:v +bitexact -map_metadata -1 -movflags +faststart red-then-blue.mp4

encode one-second.mp4 1 no
encode three-seconds.mp4 3 no
encode three-seconds-audio.mp4 3 yes
ls -l ./*.mp4
