#!/usr/bin/env bash
# The install check of ./test.sh: installs the default build into a staging folder (DESTDIR) and runs the
# installed program from there, from a working folder of its own with the source and build trees out of its
# reach, through a level with the autopilot; checks that a missing data folder is one clear message; validates
# the desktop entry and the metainfo with Debian's validators; builds the Debian package, lists it, installs it
# into a scratch dpkg root and removes it again, beside a player's saved game that must stay.
#
#   scripts/install-check.sh [BUILD_DIR]     default: build (the default preset, built)
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
build="$(cd "${1:-build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install-check: $*" >&2; exit 1; }

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log"; fail "the install failed"; }
usr="$stage/usr"
app=org.example.trawler
for f in bin/trawler share/trawler/levels/level1.json share/trawler/levels/level11.json \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/man/man6/trawler.6.gz \
    share/icons/hicolor/scalable/apps/$app.svg share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$app.png; do
  [ -e "$usr/$f" ] || fail "the install lacks $f"
done
zcat "$usr/share/man/man6/trawler.6.gz" | grep -q '^\.TH TRAWLER "6"' || fail "the man page is not in section 6"

# Runs the installed program from a folder of its own, away from the player's home; where user namespaces
# are allowed, the source and build trees are covered by empty folders, so nothing of them can be read.
mkdir -p "$work/run" "$work/home"
hidden="covered by empty folders"
run_installed() {
  local bin="$1"
  shift
  local env=(env -u TRAWLER_DATA_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config")
  if unshare --user --map-root-user --mount true 2>/dev/null; then
    (cd "$work/run" && "${env[@]}" unshare --user --map-root-user --mount sh -c \
      'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && test ! -e "$2/CMakeLists.txt" && shift 2 && exec "$@"' sh "$build" "$src" "$bin" "$@")
  else
    hidden="left in place: no user namespaces here"
    (cd "$work/run" && "${env[@]}" "$bin" "$@")
  fi
}

printf 'wait 120\nactive LC_PopUp\ntext Time_text\n' >"$work/level.script"
run_installed "$usr/bin/trawler" --headless --seed 1 --scene Level1 --autopilot --prefs "$work/run/prefs.sqlite3" \
  --script "$work/level.script" --trace "$work/trace.jsonl" 2>"$work/level.stderr" ||
  { cat "$work/level.stderr"; fail "the installed program's level run failed"; }
grep -q '"event":"error"' "$work/trace.jsonl" && { grep '"event":"error"' "$work/trace.jsonl"; fail "the level run reported an error"; }
grep -q '"event":"active","name":"LC_PopUp","value":true' "$work/trace.jsonl" ||
  { grep -E '"event":"(log|active|text)"' "$work/trace.jsonl" | tail -n 5; fail "the autopilot did not win Level1 in the installed program"; }
echo "install-check: the installed program won Level1 with the autopilot (the source and build trees $hidden): $(grep -o '"value":"时间 [0-9:]*"' "$work/trace.jsonl")"
run_installed "$usr/bin/trawler" --demo --seed 1 >"$work/demo.txt" 2>&1 || { cat "$work/demo.txt"; fail "the installed demo failed"; }
grep -q "^  Won:" "$work/demo.txt" || { cat "$work/demo.txt"; fail "the installed demo did not win its level"; }
[ -e "$work/home/data/trawler" ] && fail "the demo wrote into the player's data folder"

# The tree moved whole still runs; without its data it says where it looked, in one line, and stops.
mv "$stage" "$work/moved"
run_installed "$work/moved/usr/bin/trawler" --headless --frames 5 --settings "$work/none.json" \
  --prefs "$work/run/moved.sqlite3" || fail "the moved install does not run"
rm -r "$work/moved/usr/share/trawler"
set +e
run_installed "$work/moved/usr/bin/trawler" --headless --frames 5 >"$work/nodata.txt" 2>&1
code=$?
set -e
[ "$code" -ne 0 ] || fail "a missing data folder was not an error"
[ "$(wc -l <"$work/nodata.txt")" -eq 1 ] && grep -qF "$work/moved/usr/share/trawler" "$work/nodata.txt" ||
  { cat "$work/nodata.txt"; fail "a missing data folder is not one line naming where it looked"; }
echo "install-check: without its data: $(cat "$work/nodata.txt")"
mv "$work/moved" "$stage"

desktop-file-validate "$usr/share/applications/$app.desktop" || fail "desktop-file-validate found faults"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$app.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli found faults"; }
echo "install-check: the desktop entry and the metainfo are valid"

# The Debian package.
(cd "$build" && cpack -G DEB -B "$build/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls -t "$build"/package/trawler_*.deb | head -n 1)"
dpkg-deb --info "$deb" >"$work/info.txt"
grep -q '^ Section: games' "$work/info.txt" || fail "the package's section is not games"
grep -qE '^ Depends: .*libsdl2' "$work/info.txt" || { cat "$work/info.txt"; fail "the package's Depends lack the linked libraries"; }
echo "install-check: $(basename "$deb"):"
sed -n 's/^ \(Package\|Version\|Section\|Depends\|Installed-Size\): /  \1: /p' "$work/info.txt"
dpkg-deb --contents "$deb" | awk '$6 !~ /\/$/ {print "  " $6}'
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -q "^./usr/share/applications/$app.desktop$" || fail "the package has no menu entry"

# Installed into a scratch dpkg root and removed: its files go, the player's saved game stays.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/home/player/.local/share/trawler"
touch "$root/var/lib/dpkg/status"
echo "a saved game" >"$root/home/player/.local/share/trawler/prefs.sqlite3"
dpkg=(dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless --log=/dev/null)
"${dpkg[@]}" --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not install the package"; }
[ -x "$root/usr/bin/trawler" ] || fail "the package did not install the program"
"${dpkg[@]}" --purge trawler >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not remove the package"; }
[ ! -e "$root/usr/bin/trawler" ] || fail "removing the package left the program"
[ -f "$root/home/player/.local/share/trawler/prefs.sqlite3" ] || fail "removing the package took the player's saves"
echo "install-check: the package installs and purges cleanly and leaves the player's saves alone"
