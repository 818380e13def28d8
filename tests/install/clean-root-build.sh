#!/usr/bin/env bash
# Builds the Debian packages as Debian's build daemons do: in a fresh Debian 12 root with
# build-essential only, where `apt-get build-dep` installs what debian/control declares,
# then dpkg-buildpackage, with the package's tests, as an ordinary user. A build
# dependency missing from debian/control makes the build, and so this test, fail.
#   clean-root-build.sh SOURCE_DIR WORK_DIR
# The root made by debootstrap is kept as a tarball (VARILEXE_CLEAN_ROOT_CACHE, default
# /var/cache/varilexe/clean-root) for a week; every run unpacks it afresh, brings it up to
# date and installs the build dependencies into that copy only. The downloaded packages
# are kept beside it (apt checks each against the archive's lists before using it).
# Needs root, debootstrap and a Debian mirror (VARILEXE_DEBIAN_MIRROR).
#
# Then, in another fresh copy of that root that keeps the sources debootstrap wrote
# (bookworm main alone: Debian 12 as first released, with its older Chromium and Firefox
# ESR), tools/install-deps.sh --tests as root and the test command, tools/test.sh, as an
# ordinary user: the tests that need root skip, the rest must pass. To stay within
# minutes it leaves out the labels of VARILEXE_CLEAN_ROOT_TEST_EXCLUDE (default `slow`:
# the fuzzers and the packages, which the outer run covers).
# VARILEXE_CLEAN_ROOT_TEST_COMMAND=0 leaves this part out.
set -euo pipefail
source_dir=$(cd "${1:?usage: clean-root-build.sh SOURCE_DIR WORK_DIR}" && pwd)
work=${2:?usage: clean-root-build.sh SOURCE_DIR WORK_DIR}
mirror=${VARILEXE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${VARILEXE_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
cache=${VARILEXE_CLEAN_ROOT_CACHE:-/var/cache/varilexe/clean-root}
jobs=${VARILEXE_JOBS:-2}

if [ "$(id -u)" -ne 0 ]; then
  echo "clean-root-build: making a root with debootstrap needs root; skipped"
  exit 77
fi
command -v debootstrap >/dev/null || {
  echo "clean-root-build: debootstrap is missing (tools/install-deps.sh --tests)" >&2
  exit 1
}

mkdir -p "$work" "$cache/archives/partial"
work=$(cd "$work" && pwd)
root=$work/root

# Unmounts whatever is mounted inside the root, deepest first, then removes it; never
# follows a mount into the host.
remove_root() {
  [ -e "$root" ] || return 0
  findmnt -rn -o TARGET | grep -E "^$root(/|$)" | sort -r | while read -r target; do
    umount -l "$target"
  done
  rm -rf --one-file-system "$root"
}
trap remove_root EXIT
remove_root

# The pristine root: debootstrap's buildd variant (essential packages, apt and
# build-essential), made again when older than a week.
base=$cache/bookworm-buildd.tar
if [ -z "$(find "$base" -mtime -7 2>/dev/null)" ]; then
  echo "clean-root-build: debootstrap of bookworm from $mirror"
  fresh=$work/debootstrap
  rm -rf --one-file-system "$fresh"
  debootstrap --variant=buildd bookworm "$fresh" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -20 "$work/debootstrap.log" >&2
    exit 1
  }
  tar -C "$fresh" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf --one-file-system "$fresh"
fi
# A fresh copy of the pristine root in $root, with the machine's processes, devices, name
# server and kept packages, and the tree in /build/varilexe without version control,
# build folders or npm's modules.
unpack_root() {
  [ -n "$root" ] && [ "$root" != / ] || exit 1
  mkdir "$root"
  tar -C "$root" -xf "$base"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount --bind "$cache/archives" "$root/var/cache/apt/archives"
  mkdir -p "$root/build/varilexe"
  tar -C "$source_dir" --exclude-vcs --exclude-tag-all=CMakeCache.txt --exclude='./build*' --exclude='./obj-*' \
      --exclude=node_modules -cf - . | tar -C "$root/build/varilexe" -xf -
}
unpack_root
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
export DEBIAN_FRONTEND=noninteractive
in_root DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -q && apt-get dist-upgrade -y -q' >"$work/apt.log" 2>&1 || {
  tail -20 "$work/apt.log" >&2
  exit 1
}
in_root DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q /build/varilexe >>"$work/apt.log" 2>&1 || {
  tail -20 "$work/apt.log" >&2
  exit 1
}
# The kept packages: those the archive no longer has go.
in_root apt-get autoclean -q >>"$work/apt.log" 2>&1

# The build, as an ordinary user as on the build daemons (so root's rights hide nothing).
in_root useradd --home-dir /build --no-create-home builder
in_root chown -R builder: /build
status=0
in_root HOME=/build DEB_BUILD_OPTIONS="parallel=$jobs" \
  setpriv --reuid=builder --regid=builder --init-groups \
  sh -c 'cd /build/varilexe && dpkg-buildpackage -us -uc -b' >"$work/build.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  grep -E 'Unmet build dependencies|error|Error|FAILED|Failed' "$work/build.log" | tail -40 >&2 || true
  tail -40 "$work/build.log" >&2
  echo "clean-root-build: dpkg-buildpackage failed ($status); the whole log: $work/build.log" >&2
  exit 1
fi
mkdir -p "$work/packages"
rm -f "$work/packages"/*.deb
cp "$root"/build/*.deb "$work/packages/"
for package in varilexe varilexe-web; do
  ls "$work/packages/${package}"_*.deb >/dev/null || {
    echo "clean-root-build: no $package package was built" >&2
    exit 1
  }
done
echo "clean-root-build: built in a clean root:"
ls "$work/packages"

# The test command as an ordinary user, on the sources debootstrap wrote.
[ "${VARILEXE_CLEAN_ROOT_TEST_COMMAND:-1}" = 0 ] && exit 0
remove_root
unpack_root
echo "clean-root-build: the test command as an ordinary user, with $(grep -c '^deb ' "$root/etc/apt/sources.list")" \
  "archive of debootstrap's sources.list: $(grep '^deb ' "$root/etc/apt/sources.list" | tr '\n' ' ')"
# The root reaches the network as the machine does: the certificate authorities that the
# machine's administrator added are trusted there too (ca-certificates, installed with
# the test tools, takes them in), so that npm reaches its registry through the same way.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
in_root DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -q && /build/varilexe/tools/install-deps.sh --tests && update-ca-certificates' \
  >"$work/test-deps.log" 2>&1 || {
  tail -20 "$work/test-deps.log" >&2
  exit 1
}
in_root useradd --home-dir /build --no-create-home tester
in_root chown -R tester: /build
status=0
# The nested test command uses the machine's processors, as the test command itself does.
in_root HOME=/build VARILEXE_JOBS="${VARILEXE_JOBS:-$(nproc)}" VARILEXE_TEST_EXCLUDE="${VARILEXE_CLEAN_ROOT_TEST_EXCLUDE:-slow}" \
  setpriv --reuid=tester --regid=tester --init-groups \
  sh -c 'cd /build/varilexe && tools/test.sh' >"$work/test.log" 2>&1 || status=$?
grep -E '^  skipped: ' "$work/test.log" || true
if [ "$status" -ne 0 ]; then
  tail -60 "$work/test.log" >&2
  echo "clean-root-build: the test command failed ($status); the whole log: $work/test.log" >&2
  exit 1
fi
echo "clean-root-build: the test command passed as an ordinary user on bookworm main"
