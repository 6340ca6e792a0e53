# Sourced by the scripts that test in minimal Debian roots (debootstrap
# --variant=minbase): the packages' build from their Build-Depends alone,
# piuparts, and the suites on the other Debian release. Roots are made from
# the mirror this machine's apt uses, live in the caller's scratch folder and
# are never kept between runs. Needs root (through sudo when not run as root).

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The Debian mirror of this machine's apt sources (security and non-Debian
# sources left out).
debian_mirror() {
  {
    sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n'
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null
    true
  } | grep -v -- '-security' | grep '/debian/\{0,1\}$' | head -n 1 || true
}

# The suite of this machine's release, and of the other one tested beside it.
this_suite() { . /etc/os-release && echo "${VERSION_CODENAME:-unknown}"; }
other_suite() {
  if [ "$(this_suite)" = trixie ]; then echo bookworm; else echo trixie; fi
}

# make_debian_root SUITE DIR: a minimal root of SUITE in DIR, its apt able
# to reach the mirror, services never started in it.
make_debian_root() {
  local suite=$1 dir=$2 mirror
  mirror=$(debian_mirror) || true
  [ -n "$mirror" ] || {
    echo "debian-root.sh: no Debian mirror in this machine's apt sources" >&2
    return 1
  }
  echo "debootstrap --variant=minbase $suite from $mirror"
  as_root debootstrap --variant=minbase "$suite" "$dir" "$mirror" >"$dir.debootstrap.log" 2>&1 || {
    tail -20 "$dir.debootstrap.log" >&2
    echo "debian-root.sh: debootstrap $suite failed (its log's end is above)" >&2
    return 1
  }
  printf '#!/bin/sh\nexit 101\n' | as_root tee "$dir/usr/sbin/policy-rc.d" >/dev/null
  as_root chmod 755 "$dir/usr/sbin/policy-rc.d"
}

# in_debian_root DIR COMMAND...: runs COMMAND as root in DIR, with /proc,
# /dev and a network name resolver, in a clean environment whose locale is
# unset, as on a new machine; unmounts again whatever COMMAND did. With
# DEBIAN_ROOT_NETWORK=none, COMMAND runs in a network namespace of its own:
# its X servers' abstract sockets meet no one else's.
in_debian_root() {
  local dir=$1 status=0 isolate=()
  shift
  [ "${DEBIAN_ROOT_NETWORK:-}" != none ] || isolate=(unshare --net)
  as_root cp /etc/resolv.conf "$dir/etc/resolv.conf"
  as_root mount -t proc proc "$dir/proc"
  as_root mount --rbind /dev "$dir/dev"
  as_root mount --make-rslave "$dir/dev"
  as_root "${isolate[@]}" chroot "$dir" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    ${X_SESSION_FIRST_DISPLAY:+X_SESSION_FIRST_DISPLAY=$X_SESSION_FIRST_DISPLAY} \
    ${X_SESSION_DISPLAYS:+X_SESSION_DISPLAYS=$X_SESSION_DISPLAYS} \
    "$@" || status=$?
  unmount_debian_root "$dir"
  return "$status"
}

unmount_debian_root() {
  local dir=$1 mounts
  mounts=$(awk -v root="$(realpath "$dir")" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/mounts | sort -r)
  [ -z "$mounts" ] || as_root umount -l $mounts
}

# remove_debian_root DIR: unmounts what is left and removes the root, never
# crossing into a file system mounted in it.
remove_debian_root() {
  [ -d "$1" ] || return 0
  unmount_debian_root "$1"
  as_root rm -rf --one-file-system "$1" "$1.debootstrap.log"
}

# copy_source_into DIR: the project's files (as git lists them, without
# build/) into DIR.
copy_source_into() {
  as_root mkdir -p "$1"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | grep -zv '^build/' |
      tar --null -cf - -T - | as_root tar -xf - -C "$1"
  else
    tar --exclude=./build -cf - . | as_root tar -xf - -C "$1"
  fi
}
