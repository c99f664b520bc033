#!/usr/bin/env bash
# The panel as a person uses it, on a fresh device on the virtual clock: open Settings,
# then "Nivora", close the release notes, turn "启用" on, pick a home-screen video
# from the photo library with sound off, restart the shell with "注销" (so it loads the
# shell extension, when this build made one) and look at the home screen playing it.
# Every step is saved as a screenshot.
# Usage: scripts/demo-panel.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
out_dir=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
ctl="$build_dir/sim/nivoractl/nivoractl"
device="$out_dir/panel-device"
shots="$out_dir/panel-screens"
rm -rf "$device" "$shots"
mkdir -p "$device" "$shots"

on_device() {
  echo "\$ nivoractl --root $device device $*"
  "$ctl" --root "$device" device "$@"
}
shot() {
  "$ctl" --root "$device" device screenshot "$shots/$1.png"
  echo "  $shots/$1.png"
}
trap '"$ctl" --root "$device" device stop >/dev/null 2>&1 || true' EXIT

echo
on_device boot --clock virtual
# The panel, and every extension this build made of the system's deliverables.
for part in panel shell apps extras; do
  if [ -d "$build_dir/$part" ]; then
    on_device install "$build_dir/$part"
  fi
done
on_device photos add "$source_dir/tests/media-fixtures/three-seconds.mp4"
on_device unlock
on_device open com.apple.Preferences
shot 1-settings
on_device tap-text Nivora
on_device wait 1
shot 2-release-notes
on_device tap-text 我知道了
on_device wait 1
shot 3-menu
# The switch of "启用", the first row under the 88-point bar and the 120-point header.
on_device tap 355 230
on_device wait 1
shot 4-enabled
on_device tap-text 设置桌面视频
on_device wait 2
shot 5-video-picker
# The library's only video, alone in the first row of the grid, in its middle.
on_device tap 195 293
on_device wait 1
shot 6-sound-question
on_device tap-text 关闭
on_device wait 1
shot 7-menu-after
echo
echo "\$ nivoractl --root $device settings get NIVORA_CUSTOM_TYPE"
"$ctl" --root "$device" settings get NIVORA_CUSTOM_TYPE
echo "\$ nivoractl --root $device slots show home"
"$ctl" --root "$device" slots show home
# "注销" restarts the shell, which then loads every extension installed.
on_device tap-text 注销
on_device wait 1
shot 8-restart-question
echo "\$ nivoractl --root $device device tap-text 确定"
"$ctl" --root "$device" device tap-text 确定 >/dev/null 2>&1 || true
# The device starts the shell again after a short back-off.
sleep 1
for _ in $(seq 1 50); do
  if "$ctl" --root "$device" device wait 0.5 >/dev/null 2>&1; then break; fi
  sleep 0.2
done
on_device status
on_device wait 2
on_device unlock
on_device press home
on_device wait 1
shot 9-home-screen
on_device wait 1.5
shot 10-home-screen-later
on_device stop
trap - EXIT
echo "Screens of the panel: $shots"
