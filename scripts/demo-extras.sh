#!/usr/bin/env bash
# The shell extras on a fresh virtual-clock device: a charger plugged in at 15 %, 50 %
# and 81 % (unplugged in between, more than three seconds apart, so each plug plays
# the charging animation), with the ring caught mid-sweep and at its end; then a
# double tap on empty home-screen space locking the device.
# Usage: scripts/demo-extras.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$1
out_dir=$2
source "$(dirname "$0")/demo-phone.sh" "$build_dir" "$out_dir/extras-device" "$out_dir/extras"

# The switches are read by the shell when it launches (the double tap) or when they
# matter (the charging animation).
tool settings set NIVORA_NIVORAEXTRAS_MAGSAFE_ENABLE 1
tool settings set NIVORA_NIVORAEXTRAS_DOUBLETAPLOCK 1
on_phone boot --clock virtual
on_phone install "$build_dir/extras"
# The shell loads the extras when it starts: restart it, as the settings panel does.
on_phone shell "killall -9 SpringBoard"
for _ in $(seq 1 200); do
  "$ctl" --root "$phone" device status | grep -q "restarted 1 time" && break
  sleep 0.05
done
on_phone wait 0.5

# On the lock screen, which the charging window blurs.
for level in 15 50 81; do
  on_phone battery "$level"
  on_phone power wired
  on_phone wait 0.5
  shot "charging-$level-mid-sweep"
  on_phone wait 1
  shot "charging-$level-end"
  on_phone wait 2
  on_phone power unplugged
  on_phone wait 1
done
on_phone unlock
shot home-before-double-tap

on_phone doubletap 195 500
on_phone press lock
shot locked-by-double-tap
on_phone stop
trap - EXIT
echo "Screens of the shell extras: $shots"
