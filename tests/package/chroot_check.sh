#!/usr/bin/env bash
# The package in a clean Debian of the release given (bookworm, the default,
# or trixie), built on that release: installs with run-time packages only,
# passes the real-window test as installed, and purges without a trace.
#   chroot_check.sh DEB BUILD_DIR [RELEASE]
# DEB is build/package/abstandsmessung_*.deb; BUILD_DIR is a build without
# sanitizers (build/debug or build/release) on the same release that holds
# the helper programs of the real-window test. Needs root and the network:
# the chroot takes its packages from the mirrors of the machine's apt, or
# from $MIRROR when set. The screenshot of the installed program lands
# beside DEB.
set -euo pipefail
deb=$(realpath "$1")
build=$(realpath "$2")
tree=$(realpath "$(dirname "$0")/../..")
source "$tree/harness/shell.sh"

source "$tree/harness/debian_sources.sh"
release=${3:-bookworm}
mirror=$(debian_mirror "$release")
[ -n "$mirror" ] || { echo "no Debian mirror in the machine's apt sources: set MIRROR" >&2; exit 1; }

# The real-window test and its helpers, in the order the test takes them
# after the program.
helpers=(harness/press_injector tests/grab_window)
# The test and the scripts and design table it reads, where it finds them.
sources=(tests/window/real_window_test.sh harness/x_session.sh harness/shell.sh
    window/Vovarazoruruzudevi.cpp)
run_window_test() {
    in_chroot unshare --net /check/tests/window/real_window_test.sh /usr/bin/abstandsmessung \
        /check/press_injector /check/grab_window /check/window.png
}

[ "$(id -u)" -eq 0 ] || { echo "chroot_check.sh needs root" >&2; exit 1; }
for helper in "${helpers[@]}"; do
    [ -x "$build/$helper" ] || { echo "missing $build/$helper: build it first" >&2; exit 1; }
done

root=$(mktemp -d /var/tmp/abstandsmessung-chroot.XXXXXX)
chmod 755 "$root" # apt and man-db drop root for some steps
log=$root.log
cleanup() {
    # Whatever still runs inside the chroot keeps it busy: end it by its id.
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill "${proc#/proc/}" 2>/dev/null
    done
    mountpoint -q "$root/proc" && umount "$root/proc"
    rm -rf --one-file-system "$root" "$log"
}
trap cleanup EXIT

in_chroot() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# apt-get's output goes to the log, shown when it fails.
chroot_apt() {
    in_chroot apt-get -q -o DPkg::Lock::Timeout=600 -o Dpkg::Use-Pty=0 "$@" >>"$log" 2>&1 ||
        { tail -n 30 "$log"; fail "apt-get $*"; }
}
took() { echo "$((SECONDS - $1)) s"; }
installed() { in_chroot dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }

start=$SECONDS
echo "== debootstrap --variant=minbase $release from $mirror"
debootstrap --variant=minbase "$release" "$root" "$mirror" >>"$log" 2>&1 ||
    { tail -n 30 "$log"; fail "debootstrap"; }
# Its updates and security fixes too; MIRROR stands in for the release itself.
{
    echo "deb $mirror $release main"
    debian_sources "$release" | awk -v release="$release" '$2 != release { print "deb", $1, $2, "main" }'
} >"$root/etc/apt/sources.list"
# Packages must not start services in the chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
chroot_apt update
echo "clean system: $(installed | wc -l) packages ($(took "$start"))"

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
installed >"$root/tmp/before"
simulate() { in_chroot apt-get install -s "$@" | grep -c '^Inst'; }
without_recommends=$(simulate --no-install-recommends "/tmp/$(basename "$deb")")
with_wayland_only=$(simulate --no-install-recommends "/tmp/$(basename "$deb")" qt6-wayland)
step=$SECONDS
chroot_apt install -y "/tmp/$(basename "$deb")"
echo "installed in $(took "$step")"
installed | comm -13 "$root/tmp/before" - >"$root/tmp/pulled"
echo "pulled $(wc -l <"$root/tmp/pulled") packages:"
fmt -w 100 "$root/tmp/pulled" | sed 's/^/  /'
! grep -- '-dev$' "$root/tmp/pulled" || fail "development packages pulled"
in_chroot dpkg -L abstandsmessung >"$root/tmp/files"
! in_chroot ldd /usr/bin/abstandsmessung | grep 'not found' || fail "unresolved libraries"

echo "== the installed program"
chroot_apt install -y --no-install-recommends xvfb xauth xdotool xclip x11-xserver-utils libxtst6 \
    locales man-db
echo de_DE.UTF-8 UTF-8 >"$root/etc/locale.gen"
in_chroot locale-gen >/dev/null
in_chroot man -P cat abstandsmessung | grep -q '^NAME' || fail "man abstandsmessung"
echo "man abstandsmessung: shows the manual page"
mkdir "$root/check"
(cd "$tree" && cp --parents "${sources[@]}" "$root/check/")
for helper in "${helpers[@]}"; do
    cp "$build/$helper" "$root/check/"
    ! in_chroot ldd "/check/$(basename "$helper")" | grep 'not found' ||
        fail "$helper needs libraries missing in the chroot"
done
step=$SECONDS
run_window_test
echo "real-window test passed in $(took "$step")"
cp "$root/check/window.png" "$(dirname "$deb")/chroot_window.png"

echo "== apt-get purge abstandsmessung"
chroot_apt purge -y abstandsmessung
in_chroot dpkg-query -W abstandsmessung 2>/dev/null && fail "dpkg still knows the package"
left=()
while read -r path; do
    [ "$path" != /. ] && [ -e "$root$path" ] || continue
    # A directory that another package owns stays, of course.
    [ -d "$root$path" ] && in_chroot dpkg-query -S "$path" >/dev/null 2>&1 && continue
    left+=("$path")
done <"$root/tmp/files"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "purged: nothing of the package left but directories other packages own"

echo "== figures"
echo "package: $(stat -c %s "$deb") bytes, Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "packages pulled: $(wc -l <"$root/tmp/pulled");" \
    "without Recommends: $without_recommends, and $with_wayland_only with qt6-wayland"
echo "total: $(took "$start")"
