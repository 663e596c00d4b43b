#!/bin/sh
# Checks what Korvane installs and the .deb that `make deb` built from it:
#   - the desktop entry (desktop-file-validate), the AppStream metainfo (appstreamcli, offline)
#     and the manual pages, English and Chinese (groff's warnings);
#   - the .deb korvane_<version>_amd64.deb exists, depends on the libraries dpkg-shlibdeps found
#     and on the packages the program loads without linking;
#   - lintian finds no error and no warning in it, and none of its hardening tags (PIE, relro,
#     bindnow, fortified functions), which it gives only as information; the binary calls the
#     stack protector, which lintian does not look for;
#   - the changelog's top entry names the package's version and maintainer and the release date
#     the metainfo gives, and the copyright file the same contact;
#   - its file list holds every file `cmake --install` puts under the prefix /usr;
#   - the binary taken out of it with dpkg-deb -x answers --version with "korvane <version>"
#     and its licence, without a window and without touching any data folder.
#
#   tools/check-package.sh BUILD_FOLDER
set -eu

build=${1:?usage: check-package.sh BUILD_FOLDER}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/package/korvane_${version}_amd64.deb"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-package: $*" >&2
  exit 1
}

echo "check-package: desktop entry, metainfo, manual pages"
desktop-file-validate "$source_dir/data/org.korvane.Korvane.desktop"
appstreamcli validate --no-net "$build/data/org.korvane.Korvane.metainfo.xml"
# ASCII but for the menu's captions, which are groff's "\[uXXXX]" for a UTF-8 terminal, as man
# renders a page in a UTF-8 locale.
warnings=$(groff -man -ww -z -Tutf8 "$build/data/korvane.1" 2>&1)
[ -z "$warnings" ] || fail "the manual page: $warnings"
# The Chinese page is UTF-8, which preconv (-k) hands to groff.
warnings=$(groff -k -man -ww -z -Tutf8 "$build/data/zh_CN/korvane.1" 2>&1)
[ -z "$warnings" ] || fail "the Chinese manual page: $warnings"

echo "check-package: $deb"
[ -f "$deb" ] || fail "no $deb: run make deb"
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-arphic-uming libqt6svg6 qt6-qpa-plugins qt6-translations-l10n libqt6widgets6 \
  libqt6printsupport6 libc6; do
  echo "$depends" | grep -Eq "(^|, )$package( |,|$)" || fail "the package does not depend on $package: $depends"
done

# lintian runs as root only when told to (CI runs as root). Every tag is shown; the check fails
# on an error, a warning or a hardening tag.
echo "check-package: lintian"
tags=$(lintian --allow-root --display-info --fail-on none "$deb") || fail "lintian could not check $deb"
[ -z "$tags" ] || echo "$tags"
refused=$(echo "$tags" | grep -E '^[EW]: |: hardening-' || true)
[ -z "$refused" ] || fail "lintian: $refused"

dpkg-deb -x "$deb" "$scratch/root"
readelf --dyn-syms --wide "$scratch/root/usr/bin/korvane" | grep -q ' __stack_chk_fail\b' ||
  fail "the packaged binary was built without the stack protector"

changelog="$source_dir/data/changelog"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
  fail "the changelog's top entry is not for version $version"
[ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$maintainer" ] ||
  fail "the changelog's top entry is not signed by the maintainer $maintainer"
release_date=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' \
  "$build/data/org.korvane.Korvane.metainfo.xml")
[ "$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)" = "$release_date" ] ||
  fail "the changelog's top entry is not dated $release_date, the release date"
grep -qxF "Upstream-Contact: $maintainer" "$source_dir/data/copyright" ||
  fail "the copyright file does not name $maintainer as its contact"

# Every file the install rules put under /usr is in the package.
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
(cd "$scratch/installed" && find . -type f -o -type l | sort) >"$scratch/installed.txt"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$scratch/packaged.txt"
missing=$(comm -23 "$scratch/installed.txt" "$scratch/packaged.txt")
[ -z "$missing" ] || fail "installed but not in the package: $missing"
[ -s "$scratch/installed.txt" ] || fail "the install rules installed nothing"

# The packaged binary, on its own data folder, with no display: it must answer and exit, never
# start its window (timeout ends it should it).
mkdir -p "$scratch/home"
answer=$(cd "$scratch" && timeout 20 env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" \
  XDG_RUNTIME_DIR="$scratch" QT_QPA_PLATFORM=offscreen "$scratch/root/usr/bin/korvane" --version \
  2>"$scratch/stderr.txt") ||
  fail "korvane --version did not exit at once with status 0: $answer $(cat "$scratch/stderr.txt")"
echo "$answer" | head -n 1 | grep -q "^korvane $version\b" || fail "korvane --version printed: $answer"
echo "$answer" | grep -q "GPL-3.0-or-later" || fail "korvane --version names no licence: $answer"
[ ! -e "$scratch/home/data/korvane" ] || fail "korvane --version made a data folder"
echo "check-package: $deb holds $(wc -l <"$scratch/packaged.txt") files; korvane --version: $(echo "$answer" | head -n 1)"
