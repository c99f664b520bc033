# What the demo scripts share: a fresh phone in a folder of its own, driven through
# nivoractl. Sourced, with the build folder, the phone's folder and its screenshot
# folder:
#   source "$(dirname "$0")/demo-phone.sh" BUILD_DIR PHONE_DIR SHOTS_DIR
# It empties both folders, stops the phone when the script ends, and defines:
#   ctl              the nivoractl program of the build
#   on_phone ARGS... nivoractl --root PHONE_DIR device ARGS..., printed first
#   tool ARGS...     nivoractl --root PHONE_DIR ARGS... (settings, boards, slots), printed first
#   shot NAME        a screenshot saved as SHOTS_DIR/NAME.png, its path printed
ctl="$1/sim/nivoractl/nivoractl"
phone=$2
shots=$3
rm -rf "$phone" "$shots"
mkdir -p "$phone" "$shots"

on_phone() {
  echo "\$ nivoractl --root $phone device $*"
  "$ctl" --root "$phone" device "$@"
}
tool() {
  echo "\$ nivoractl --root $phone $*"
  "$ctl" --root "$phone" "$@"
}
shot() {
  "$ctl" --root "$phone" device screenshot "$shots/$1.png"
  echo "  $shots/$1.png"
}
trap '"$ctl" --root "$phone" device stop >/dev/null 2>&1 || true' EXIT
