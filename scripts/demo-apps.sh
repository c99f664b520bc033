#!/usr/bin/env bash
# The app extensions on a fresh phone on the virtual clock: the Settings app and the
# messaging app with boards behind them, and an incoming call with its video, each
# saved as a screenshot.
# Usage: scripts/demo-apps.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
out_dir=$2
source "$(dirname "$0")/demo-phone.sh" "$build_dir" "$out_dir/apps-phone" "$out_dir/apps-screens"
package="$out_dir/apps-package"
rm -rf "$package"
mkdir -p "$package"

# The three extensions with their filters, as their package holds them.
for lib in settings/libnivorasettingsapp chat/libnivorachat call/libnivoracall; do
  cp "$build_dir/apps/$lib.so" "$build_dir/apps/$lib.plist" "$package/"
done


on_phone boot --clock virtual
on_phone install "$package"

# Videos in the phone's custom video folder: a sunset gradient drifting for two seconds
# and a slowly turning colour wheel.
media="$phone/var/mobile/Media/nivora/video"
mkdir -p "$media"
ffmpeg -hide_banner -loglevel error -y -f lavfi \
  -i "gradients=size=180x390:rate=30:duration=2:c0=0xff7e5f:c1=0x6a3093:speed=0.05" \
  -c:v libx264 -pix_fmt yuv420p "$media/sunset.mp4"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=180x390:rate=30:duration=2" \
  -c:v libx264 -pix_fmt yuv420p "$media/call.mp4"

# A board: the video over the whole screen and a label near the top.
board_file() { # uuid name text
  cat <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>name</key><string>$2</string>
	<key>uuid</key><string>$1</string>
	<key>alpha</key><string>1</string>
	<key>borderWidth</key><string>0</string>
	<key>borderColorStr</key><string>0,0,0,1</string>
	<key>backgroundColorStr</key><string>40,20,60,1</string>
	<key>items</key>
	<array>
		<dict>
			<key>name</key><string>视频</string>
			<key>uuid</key><string>$1-V</string>
			<key>x</key><string>0</string><key>y</key><string>0</string>
			<key>w</key><string>390</string><key>h</key><string>844</string>
			<key>alpha</key><string>1</string>
			<key>backgroundColorStr</key><string>0,0,0,1</string>
			<key>videoUrl</key><string>file:///var/mobile/Media/nivora/video/sunset.mp4</string>
			<key>haveVolume</key><string>0</string>
		</dict>
		<dict>
			<key>name</key><string>文字</string>
			<key>uuid</key><string>$1-T</string>
			<key>x</key><string>40</string><key>y</key><string>700</string>
			<key>w</key><string>310</string><key>h</key><string>60</string>
			<key>alpha</key><string>0.8</string>
			<key>backgroundColorStr</key><string>255,255,255,0.6</string>
			<key>text</key><string>$3</string>
			<key>fontSize</key><string>24</string>
			<key>textColorStr</key><string>60,30,90,1</string>
			<key>textAlignment</key><string>1</string>
			<key>adjustsFontSizeToFitWidth</key><string>0</string>
		</dict>
	</array>
</dict>
</plist>
PLIST
}
board_file 1B4E28BA-2FA1-11D2-883F-0016D3CCA427 设置背景 "晚霞里的设置" > "$out_dir/settings-board.plist"
board_file 2C5F39CB-3FB2-22E3-994F-1127E4DDB538 微信背景 "晚霞里的微信" > "$out_dir/wechat-board.plist"

tool settings set NIVORA_CUSTOM_TYPE 1
tool boards import "$out_dir/settings-board.plist"
tool slots apply 1B4E28BA-2FA1-11D2-883F-0016D3CCA427 settings
tool boards import "$out_dir/wechat-board.plist"
tool slots apply 2C5F39CB-3FB2-22E3-994F-1127E4DDB538 wechat
tool settings set userdefaults_incommingcall_url file:///var/mobile/Media/nivora/video/call.mp4

on_phone unlock
on_phone open com.apple.Preferences
on_phone wait 1
shot settings-with-board
on_phone tap-text 通用
on_phone wait 1
shot settings-general-with-board
on_phone press home
on_phone open com.tencent.xin
on_phone wait 1
shot wechat-with-board
on_phone press home
on_phone call incoming "+86 (138) 0013-8000"
on_phone wait 1.5
shot call-incoming-video
on_phone call hangup
on_phone stop
trap - EXIT
echo "Screens of the app extensions: $shots"
