#!/usr/bin/env bash
# The main job's steps, on an existing build: nivoractl on a fresh device folder. A
# board is saved into the template library as the board editor saves it, applied to
# the home screen (which raises the slot's needs-refresh flag) and read back the way
# the home-screen extension reads it; then the lock screen is cleared as the panel's
# clear dialog does.
# Usage: scripts/demo-steps.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$1
out_dir=$2
ctl="$build_dir/sim/nivoractl/nivoractl"
device="$out_dir/device"
rm -rf "$device"
mkdir -p "$device"

uuid=6F9619FF-8B86-4D01-B42D-00CF4FC964FF
board="$out_dir/weekend-board.plist"
cat > "$board" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>name</key><string>周末</string>
	<key>uuid</key><string>$uuid</string>
	<key>alpha</key><string>1.0</string>
	<key>borderWidth</key><string>0</string>
	<key>borderColorStr</key><string>0,0,0,1</string>
	<key>backgroundColorStr</key><string>242,242,242,0.0</string>
	<key>items</key>
	<array>
		<dict>
			<key>name</key><string>视频</string>
			<key>uuid</key><string>0C2B6A1E-5D7F-4C39-9A8B-1E2D3C4B5A69</string>
			<key>x</key><string>0</string><key>y</key><string>0</string>
			<key>w</key><string>375.0</string><key>h</key><string>812.0</string>
			<key>alpha</key><string>1</string>
			<key>backgroundColorStr</key><string>0,0,0,1</string>
			<key>videoUrl</key><string>file:///var/mobile/Media/nivora/video/beach.mp4</string>
			<key>haveVolume</key><string>0</string>
		</dict>
		<dict>
			<key>name</key><string>文字</string>
			<key>uuid</key><string>9B1DEB4D-3B7D-4BAD-9BDD-2B0D7B3DCB6D</string>
			<key>x</key><string>20</string><key>y</key><string>120</string>
			<key>w</key><string>300</string><key>h</key><string>200</string>
			<key>alpha</key><string>1</string>
			<key>backgroundColorStr</key><string>246,219,148,1.0</string>
			<key>text</key><string>周末愉快</string>
			<key>fontSize</key><string>14</string>
			<key>textColorStr</key><string>53,53,53,1.0</string>
			<key>textAlignment</key><string>1</string>
			<key>adjustsFontSizeToFitWidth</key><string>0</string>
		</dict>
	</array>
</dict>
</plist>
PLIST

step() {
  echo
  echo "\$ nivoractl --root $device $*"
  "$ctl" --root "$device" "$@"
}

echo "Device folder: $device"
step settings set NIVORA_CUSTOM_TYPE 1
step boards import "$board"
step boards list
step slots apply "$uuid" home
step settings list
step slots show home
step slots clear lock
step slots show lock
echo
echo "\$ nivoractl --root $device slots apply NO-SUCH-UUID home"
if "$ctl" --root "$device" slots apply NO-SUCH-UUID home; then
  echo "expected a refusal" >&2
  exit 1
else
  echo "(refused with exit status $?, nothing changed)"
fi
echo
echo "Files of the device:"
(cd "$device" && find . -type f ! -name '.*.lock' | sort)

# The scene manager brings a board to life: a fresh device with a looping video, a
# framed picture and a Chinese label on the home screen, rendered at a few moments
# (the last one after the video has looped).
echo
rm -rf "$out_dir/screens"
echo "\$ nivoractl demo $out_dir/screens"
"$ctl" demo "$out_dir/screens"

# The phone: a fresh device on the virtual clock, used as a person would: the shell's
# screens, a banner, a call, the Settings app and the messaging app, each screen
# reached saved as a screenshot at the device's scale.
source "$(dirname "$0")/demo-phone.sh" "$build_dir" "$out_dir/phone" "$out_dir/phone-screens"
echo
on_phone boot --clock virtual
shot lock-screen
on_phone unlock
shot home-screen
on_phone control-center open
shot control-center
on_phone control-center close
on_phone power wireless
on_phone battery 42
on_phone banner com.apple.shortcuts "自动化已运行"
shot banner
on_phone wait 5
on_phone call incoming "+86 (138) 0013-8000"
shot call-incoming
on_phone call connect
shot call-connected
on_phone call hangup
on_phone open com.apple.Preferences
shot settings
on_phone tap-text 通用
on_phone wait 1
shot settings-general
on_phone press home
on_phone open com.tencent.xin
shot wechat-chats
on_phone texts
on_phone tap-text 我
on_phone wait 1
shot wechat-me
on_phone press home
on_phone press lock
on_phone press lock
shot lock-screen-charging
on_phone stop
trap - EXIT
echo "Screens of the phone: $shots"
bash "$(dirname "$0")/demo-shell.sh" "$build_dir" "$out_dir"
bash "$(dirname "$0")/demo-apps.sh" "$build_dir" "$out_dir"
bash "$(dirname "$0")/demo-extras.sh" "$build_dir" "$out_dir"
bash "$(dirname "$0")/demo-panel.sh" "$build_dir" "$out_dir"
