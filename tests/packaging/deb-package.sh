#!/usr/bin/env bash
# The Debian package from a build folder: made with CPack as scripts/package
# makes it, it holds exactly the files an installation needs, its
# dependencies were computed from the binaries, the programs run from the
# unpacked tree, and lintian finds no error in it.
#   deb-package.sh BUILD_DIR MODULE_DIR PROGRAM...
set -euo pipefail
build=$1
modules=$2
shift 2
programs=("$@")
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is missing (scripts/setup)"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/tentor_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package made"

# The file list, without the folders.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | sort > "$work/files"
{
  for p in "${programs[@]}"; do
    echo "/usr/bin/$p"
    echo "/usr/share/man/man1/$p.1.gz"
  done
  printf '%s\n' /usr/share/applications/tentor.desktop \
    /usr/share/doc/tentor/changelog.gz /usr/share/doc/tentor/copyright \
    /usr/share/icons/hicolor/32x32/apps/tentor.xpm /usr/share/pixmaps/tentor.xpm \
    /usr/share/metainfo/nl.omva_opleidingen.tentor.metainfo.xml \
    /usr/share/mime/packages/tentor.xml \
    /usr/share/tentor/voorbeeld.tnr /usr/share/tentor/Reclame.bmp \
    /usr/share/doc/tentor/examenbestand.md \
    "$modules/libtentor-speech.so" "$modules/libtentor-results.so"
} | sort > "$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"

[ "$(dpkg-deb -f "$deb" Package)" = tentor ] || fail "the package is not called tentor"
depends=$(dpkg-deb -f "$deb" Depends)
# libqt6charts6 for the results module; libcups2 and libssl3 are loaded on
# first use, so they are listed by hand.
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6charts6 libc6 \
  libstdc++6 libcups2 libssl3; do
  [[ $depends == *"$lib ("* || $depends == *"$lib,"* || $depends == *"$lib" ]] ||
    fail "Depends lacks $lib: $depends"
done

# Unpacked into a private root, the programs run from there.
dpkg-deb -x "$deb" "$work/root"
for p in "${programs[@]}"; do
  [ -x "$work/root/usr/bin/$p" ] || fail "$p is not executable in the package"
done
version=$("$work/root/usr/bin/tentor-check" --version) || fail "tentor-check --version failed"
[[ $version == "tentor-check (Tentor) versie "* ]] || fail "tentor-check --version said: $version"
version=$(env -u DISPLAY "$work/root/usr/bin/tentor" --version) || fail "tentor --version failed"
[[ $version == "tentor (Tentor voor Windows) versie "* ]] || fail "tentor --version said: $version"
# Shipped stripped: no debugging sections in the programs.
for p in "${programs[@]}"; do
  if readelf -S "$work/root/usr/bin/$p" | grep -q '\.debug_info'; then
    fail "$p is not stripped"
  fi
done

if command -v lintian > /dev/null; then
  lintian "$deb" > "$work/lintian" 2>&1 || true
  cat "$work/lintian"
  ! grep -q '^E: ' "$work/lintian" || fail "lintian reports errors"
  # The modules are private: no ldconfig call in the maintainer scripts.
  ! grep -q 'maintscript-calls-ldconfig' "$work/lintian" || fail "the package calls ldconfig"
else
  echo "lintian is missing: not run"
fi
echo "package $(basename "$deb") passes"
