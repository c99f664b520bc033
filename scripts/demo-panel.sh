#!/usr/bin/env bash
# The panel as a person uses it, on a fresh device on the virtual clock: open Settings,
# then "Nivora", close the release notes, turn "启用" on, pick a home-screen video
# from the photo library with sound off, restart the shell with "注销" (so it loads the
# shell extension, when this build made one) and look at the home screen playing it.
# Then a template "周末" made in the board editor: a text, a picture and a video
# added with "十", the text and the picture dragged on the canvas, saved and applied to
# the lock screen, and the locked phone's lock screen showing it.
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

# The template "周末" in the board editor.
on_phone open com.apple.Preferences
on_phone wait 1
on_phone tap-text 高级功能
on_phone wait 1
on_phone tap-text 创建
on_phone wait 1
# The name prompt's field, in the middle of the screen.
on_phone tap 195 412
on_phone type 周末
shot 11-template-name
on_phone tap-text 确定
on_phone wait 2
shot 12-editor
# Each new item starts at the canvas's top left (the canvas is 220 points wide from
# x 10, y 98: 300 x 200 screen points show as 169 x 113): it is dragged away before
# the next one comes.
on_phone tap-text 十
on_phone wait 1
shot 13-add-sheet
on_phone tap-text 文字
on_phone wait 1
on_phone drag 94 154 138 264 0.5
on_phone wait 1
on_phone tap-text 十
on_phone wait 1
on_phone tap-text 图片
on_phone wait 1
on_phone drag 94 154 104 404 0.5
on_phone wait 1
on_phone tap-text 十
on_phone wait 1
on_phone tap-text 视频
on_phone wait 1
shot 14-editor-three-items
on_phone tap-text 保存
on_phone wait 1
shot 15-save-dialog
on_phone tap-text 应用到锁定屏幕
on_phone wait 1
shot 16-template-list
echo "\$ nivoractl --root $phone slots show lock"
"$ctl" --root "$phone" slots show lock
on_phone press lock
on_phone wait 1
on_phone press lock
on_phone wait 2
shot 17-lock-screen
on_phone stop
trap - EXIT
echo "Screens of the panel: $shots"
