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
source "$(dirname "$0")/demo-phone.sh" "$build_dir" "$out_dir/panel-device" "$out_dir/panel-screens"

echo
on_phone boot --clock virtual
# The panel, and every extension this build made of the system's deliverables.
for part in panel shell apps extras; do
  if [ -d "$build_dir/$part" ]; then
    on_phone install "$build_dir/$part"
  fi
done
on_phone photos add "$source_dir/tests/media-fixtures/three-seconds.mp4"
on_phone unlock
on_phone open com.apple.Preferences
shot 1-settings
on_phone tap-text Nivora
on_phone wait 1
shot 2-release-notes
on_phone tap-text 我知道了
on_phone wait 1
shot 3-menu
# The switch of "启用", the first row under the 88-point bar and the 120-point header.
on_phone tap 355 230
on_phone wait 1
shot 4-enabled
on_phone tap-text 设置桌面视频
on_phone wait 2
shot 5-video-picker
# The library's only video, alone in the first row of the grid, in its middle.
on_phone tap 195 293
on_phone wait 1
shot 6-sound-question
on_phone tap-text 关闭
on_phone wait 1
shot 7-menu-after
echo
echo "\$ nivoractl --root $phone settings get NIVORA_CUSTOM_TYPE"
"$ctl" --root "$phone" settings get NIVORA_CUSTOM_TYPE
echo "\$ nivoractl --root $phone slots show home"
"$ctl" --root "$phone" slots show home
# "注销" restarts the shell, which then loads every extension installed.
on_phone tap-text 注销
on_phone wait 1
shot 8-restart-question
echo "\$ nivoractl --root $phone device tap-text 确定"
"$ctl" --root "$phone" device tap-text 确定 >/dev/null 2>&1 || true
# The device starts the shell again after a short back-off.
sleep 1
for _ in $(seq 1 50); do
  if "$ctl" --root "$phone" device wait 0.5 >/dev/null 2>&1; then break; fi
  sleep 0.2
done
on_phone status
on_phone wait 2
on_phone unlock
on_phone press home
on_phone wait 1
shot 9-home-screen
on_phone wait 1.5
shot 10-home-screen-later
on_phone stop
trap - EXIT
echo "Screens of the panel: $shots"
