#!/usr/bin/env bash
# The panel as a person uses it, on a fresh device on the virtual clock: open Settings,
# then "Nivora", close the release notes, turn "启用" on, pick a home-screen video
# from the photo library with sound off, restart the shell with "注销" (so it loads the
# shell extension, when this build made one) and look at the home screen playing it.
# Then a template "周末" made in the board editor: a text, a picture and a video
# added with "十", the text and the picture dragged on the canvas; the text's size and
# colour changed in the panel beside the canvas, a photo from the library put in the
# picture and a video in the video item; saved and applied to the lock screen, and
# the locked phone's lock screen showing it.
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
# The home screen, kept at one pixel a point as the library's photo for the picture item.
on_phone screenshot "$out_dir/panel-photo.png" --scale 1
on_phone photos add "$out_dir/panel-photo.png"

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
# The text, where it was dragged to: its panel shows beside the canvas.
on_phone tap 138 264
on_phone wait 1
on_phone tap-text 字体大小
on_phone wait 1
# The prompt's field, in the middle of the screen.
on_phone tap 195 412
on_phone type 28
shot 15-font-size-prompt
on_phone tap-text 确定
on_phone wait 1
on_phone tap-text 文字颜色
on_phone wait 1
# The red slider of the colour chooser (its thumb at 53 of 255), dragged to the end.
on_phone drag 166 654 380 654 0.5
on_phone wait 1
shot 16-colour-chooser
# The chooser's own "保存", right of its title (the bar's "保存" is the editor's).
on_phone tap 360 604
on_phone wait 1
# The picture, then its panel's row "图片": the photo library opens.
on_phone tap 104 404
on_phone wait 1
on_phone tap-text 图片
on_phone wait 2
shot 17-photo-library
# The library's only picture, alone in the grid's first row, in its middle.
on_phone tap 195 136
on_phone wait 2
# The video item, at the canvas's top left, then its panel's row "视频".
on_phone tap 50 140
on_phone wait 1
on_phone tap-text 视频
on_phone wait 2
shot 18-video-picker
# The library's only video, as on the home screen's picker.
on_phone tap 195 293
on_phone wait 2
shot 19-editor-changed
on_phone tap-text 保存
on_phone wait 1
shot 20-save-dialog
on_phone tap-text 应用到锁定屏幕
on_phone wait 1
shot 21-template-list
# The lock slot's board, without the lines of the picture's Base64 after its first.
echo "\$ nivoractl --root $phone slots show lock"
"$ctl" --root "$phone" slots show lock | grep -vE '^[A-Za-z0-9+/=]+(&#13;)?$' | cut -c1-100
on_phone press lock
on_phone wait 1
on_phone press lock
on_phone wait 2
shot 22-lock-screen
on_phone stop
trap - EXIT
echo "Screens of the panel: $shots"
