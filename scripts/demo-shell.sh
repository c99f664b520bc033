#!/usr/bin/env bash
# The shell extension on a phone: a fresh device on the virtual clock with the
# extension installed and a looping video board on the home screen, the lock screen
# and the control center, each screen saved as a screenshot at a few moments (the
# videos move on between them and start over at their end).
# Usage: scripts/demo-shell.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$1
out_dir=$2
source "$(dirname "$0")/demo-phone.sh" "$build_dir" "$out_dir/shell-phone" "$out_dir/shell-screens"
mkdir -p "$phone/Library/Extensions" "$phone/var/mobile/Media/nivora/video"

# The extension and its filter, as a package installs them.
cp "$build_dir/shell/libnivora.so" "$build_dir/shell/libnivora.plist" "$phone/Library/Extensions/"

# Two-second clips: moving patterns, so each screenshot shows where the video is.
videos="$phone/var/mobile/Media/nivora/video"
clip() { # name source
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$2" -t 2 -c:v libx264 -pix_fmt yuv420p "$videos/$1.mp4"
}
clip home "testsrc2=size=390x844:rate=30"
clip lock "gradients=size=390x844:rate=30:speed=0.05:c0=0x203a8f:c1=0xd94f8a:c2=0x38b6a8:n=3"
clip cc "life=size=195x422:rate=30:mold=10:life_color=0x7fd1ff:death_color=0x101030,scale=390:844:flags=neighbor"

board() { # uuid name video label y
  cat <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>name</key><string>$2</string>
	<key>uuid</key><string>$1</string>
	<key>alpha</key><string>1.0</string>
	<key>backgroundColorStr</key><string>0,0,0,1</string>
	<key>items</key>
	<array>
		<dict>
			<key>name</key><string>视频</string>
			<key>uuid</key><string>$1-V</string>
			<key>x</key><string>0</string><key>y</key><string>0</string>
			<key>w</key><string>390</string><key>h</key><string>844</string>
			<key>alpha</key><string>1</string>
			<key>backgroundColorStr</key><string>0,0,0,1</string>
			<key>videoUrl</key><string>file:///var/mobile/Media/nivora/video/$3.mp4</string>
			<key>haveVolume</key><string>0</string>
		</dict>
		<dict>
			<key>name</key><string>文字</string>
			<key>uuid</key><string>$1-T</string>
			<key>x</key><string>95</string><key>y</key><string>$5</string>
			<key>w</key><string>200</string><key>h</key><string>44</string>
			<key>alpha</key><string>0.9</string>
			<key>backgroundColorStr</key><string>246,219,148,1.0</string>
			<key>text</key><string>$4</string>
			<key>fontSize</key><string>20</string>
			<key>textColorStr</key><string>53,53,53,1.0</string>
			<key>textAlignment</key><string>1</string>
			<key>cornerRadius</key><string>12</string>
		</dict>
	</array>
</dict>
</plist>
PLIST
}


echo
echo "The shell extension on a phone: $phone"
for slot in home:HOME0000-0000-4000-8000-000000000001:桌面视频:home:620 \
            lock:LOCK0000-0000-4000-8000-000000000002:锁屏视频:lock:560 \
            cc:CCCC0000-0000-4000-8000-000000000003:控制中心视频:cc:740; do
  IFS=: read -r name uuid label video y <<<"$slot"
  board "$uuid" "$label" "$video" "$label" "$y" > "$out_dir/shell-$name-board.plist"
  tool boards import "$out_dir/shell-$name-board.plist" >/dev/null
  tool slots apply "$uuid" "$name"
done
tool settings set NIVORA_CUSTOM_TYPE 1

on_phone boot --clock virtual
on_phone wait 0.5
shot lock-board-1
on_phone wait 0.7
shot lock-board-2
on_phone unlock
on_phone wait 0.5
shot home-board-1
on_phone wait 0.7
shot home-board-2
on_phone wait 1.5
shot home-board-looped
on_phone control-center open
on_phone wait 0.5
shot control-center-board-1
on_phone wait 0.7
shot control-center-board-2
on_phone control-center close
on_phone wait 0.3
shot home-board-after-control-center
on_phone stop
trap - EXIT
echo "Screens of the shell extension: $shots"
