#!/usr/bin/env bash
# Tries the README's two commands as a new user would on a minimal Debian: makes a minbase
# chroot of this machine's release with debootstrap (from the Debian mirror apt uses here),
# clones the repository's current commit to /root/checkers in it, runs ./test.sh there and
# then ./run.sh, under SDL's dummy drivers and without a display, and reports how long each
# took and how many packages the two commands installed. Uncommitted changes are not part
# of the clone.
#
#   sudo scripts/fresh-machine.sh [options]
#
#   --dir DIR      work folder (default /var/tmp/checkers-fresh; never inside the repository):
#                  the chroot is DIR/chroot, the logs and the last screenshot land in DIR/
#   --ci           run CI=true ./test.sh (sanitizer builds, lint, fuzzing, the ARM build)
#   --keep         leave the chroot in place after the run (it is removed otherwise)
#   --reuse        run in the chroot a --keep run left, without a new debootstrap; what that
#                  run installed stays installed, so the package count tells only what is new
#   --cpus LIST    run everything in the chroot on these CPUs only (taskset -c LIST, say 0-3);
#                  the scripts' nproc then sees that many cores
#   --frames N     frames ./run.sh shows before the game quits (default 180)
#   --self-test    check the reading of apt's sources on sample files (needs no root)
#
# Needs root (debootstrap, chroot and the mounts of /proc, /sys and /dev), and network
# access to the mirror. Takes about 4 minutes on 8 cores, 13 with --ci. Exit status: 0 when
# both commands passed, 1 when one failed, 2 for a usage or set-up error.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)

usage() { sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}"; }
fail() {
  echo "fresh-machine: $*" >&2
  exit 2
}

# The Debian entries of apt's sources for release $1 (the release itself, its updates and
# security suites), one "URI SUITE COMPONENT..." a line, from the one-line files and the
# deb822 *.sources files given as the other arguments.
debian_entries() {
  local release=$1 file
  shift
  for file in "$@"; do
    [[ -r "$file" ]] || continue
    case "$file" in
    *.sources)
      awk '
        function flush(  n, m, i, j, u, s) {
          if (types ~ /(^| )deb( |$)/ && tolower(enabled) !~ /^(no|false|0)$/) {
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j] comps
          }
          types = uris = suites = comps = key = ""; enabled = "yes"
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { next }  # a continued field (a key block): nothing of ours
        {
          key = tolower(substr($0, 1, index($0, ":") - 1))
          value = substr($0, index($0, ":") + 1)
          gsub(/^[ \t]+|[ \t]+$/, "", value); gsub(/[ \t]+/, " ", value)
          if (key == "types") types = value
          else if (key == "uris") uris = value
          else if (key == "suites") suites = value
          else if (key == "components") comps = " " value
          else if (key == "enabled") enabled = value
        }
        END { flush() }' "$file"
      ;;
    *)
      awk '
        { sub(/#.*/, "") }
        $1 == "deb" {
          i = 2
          if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
          line = $i " " $(i + 1)
          for (k = i + 2; k <= NF; k++) line = line " " $k
          print line
        }' "$file"
      ;;
    esac
  done | awk -v release="$release" '
    $2 == release || $2 == release "-updates" || $2 == release "-security" ||
      $2 == release "/updates" { sub(/\/+ /, " "); if (!seen[$0]++) print }'
}

self_test() {
  local tmp status=0
  tmp=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is known now
  trap "rm -rf '$tmp'" RETURN
  cat >"$tmp/debian.sources" <<'EOF'
# the release and its updates
Types: deb deb-src
URIs: http://mirror.example/debian/
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 Suites: trixie
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main

Types: deb
Enabled: no
URIs: http://disabled.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: https://vendor.example/apt
Suites: nodistro
Components: main
EOF
  cat >"$tmp/sources.list" <<'EOF'
deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://old.example/debian bookworm main # a note
# deb http://commented.example/debian bookworm main
deb-src http://old.example/debian bookworm main
deb http://old.example/debian trixie main
deb http://mirror.example/debian bookworm main contrib
EOF
  local got want
  got=$(debian_entries bookworm "$tmp/debian.sources" "$tmp/sources.list" "$tmp/missing.list")
  want="http://mirror.example/debian bookworm main contrib
http://mirror.example/debian bookworm-updates main contrib
http://mirror.example/debian-security bookworm-security main
http://old.example/debian bookworm main"
  if [[ "$got" == "$want" ]]; then
    echo "fresh-machine: self-test: apt's sources read as expected"
  else
    printf 'fresh-machine: self-test failed; got:\n%s\nexpected:\n%s\n' "$got" "$want" >&2
    status=1
  fi
  return $status
}

dir=/var/tmp/checkers-fresh
ci=false keep=false reuse=false cpus="" frames=180
while (($#)); do
  case "$1" in
  --dir)
    [[ $# -ge 2 && -n "$2" ]] || fail "--dir needs a folder"
    dir=$2
    shift
    ;;
  --ci) ci=true ;;
  --keep) keep=true ;;
  --reuse) reuse=true ;;
  --cpus)
    [[ $# -ge 2 && "$2" =~ ^[0-9][0-9,-]*$ ]] || fail "--cpus needs a CPU list such as 0-3"
    cpus=$2
    shift
    ;;
  --frames)
    [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || fail "--frames needs a whole number, 1 or more"
    frames=$2
    shift
    ;;
  --self-test)
    self_test
    exit
    ;;
  -h | --help)
    usage
    exit 0
    ;;
  *) fail "unknown option '$1' (see --help)" ;;
  esac
  shift
done

[[ $(id -u) -eq 0 ]] || fail "needs root for debootstrap, chroot and its mounts (try: sudo $0)"
command -v git >/dev/null || fail "needs git to clone the repository"

dir=$(realpath -m "$dir")
[[ "$dir/" == "$repo/"* ]] && fail "the work folder $dir lies inside the repository; choose another"
mkdir -p "$dir"
root=$dir/chroot
ready=$dir/chroot.ready # written once debootstrap has finished

# --- mounts -------------------------------------------------------------------------------
mounted_under() { findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r "/") == 1' | sort -r; }

# Ends what still runs inside the chroot (a server a failed test left behind), by its id.
end_chroot_processes() {
  local p pids=()
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/root" 2>/dev/null || true)" == "$root" ]] && pids+=("${p#/proc/}")
  done
  ((${#pids[@]})) || return 0
  echo "fresh-machine: ending what still runs in the chroot: ${pids[*]}"
  kill -TERM "${pids[@]}" 2>/dev/null || true
  sleep 2
  kill -KILL "${pids[@]}" 2>/dev/null || true
}

unmount_all() {
  [[ -d "$root" ]] || return 0
  end_chroot_processes
  local target
  while read -r target; do
    [[ -n "$target" ]] || continue
    umount -R "$target" 2>/dev/null || umount -R -l "$target" 2>/dev/null || true
  done < <(mounted_under)
  if [[ -n "$(mounted_under)" ]]; then
    echo "fresh-machine: still mounted under $root:" >&2
    mounted_under >&2
    return 1
  fi
}

# Removes the chroot, never while anything (the host's /dev above all) is mounted in it.
remove_chroot() {
  unmount_all || fail "not removing $root while something is mounted in it"
  rm -rf --one-file-system "$root"
  rm -f "$ready"
}

mount_all() {
  mount -t proc proc "$root/proc"
  # Recursive binds (with /dev/pts and /dev/shm), as slaves: unmounting them here never
  # reaches the host's own mounts.
  mount --rbind /sys "$root/sys"
  mount --make-rslave "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
}

cleanup() {
  local status=$?
  unmount_all || status=2
  if [[ $keep == false && -d "$root" && -z "$(mounted_under)" ]]; then
    rm -rf --one-file-system "$root"
    rm -f "$ready"
  fi
  exit $status
}

# --- the commands in the chroot -----------------------------------------------------------
# A login's environment and nothing of this shell's: no display, no locale, no CI variables.
in_chroot() {
  local env=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM="${TERM:-dumb}"
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  local pin=()
  [[ -n "$cpus" ]] && pin=(taskset -c "$cpus")
  "${pin[@]}" chroot "$root" /usr/bin/env -i "${env[@]}" "$@"
}

package_count() { in_chroot dpkg -l | grep -c '^ii'; }

# Minutes and seconds since $1 (a SECONDS value).
since() { printf '%dm%02ds' $(((SECONDS - $1) / 60)) $(((SECONDS - $1) % 60)); }

# --- the run ------------------------------------------------------------------------------
start=$SECONDS
codename=$(sed -n 's/^VERSION_CODENAME=["'\'']\{0,1\}\([a-z]*\).*/\1/p' /etc/os-release)
[[ -n "$codename" ]] || fail "this machine's /etc/os-release names no release"
shopt -s nullglob
mapfile -t entries < <(debian_entries "$codename" /etc/apt/sources.list \
  /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
shopt -u nullglob
mirror=""
for entry in "${entries[@]}"; do
  read -r uri suite _ <<<"$entry"
  [[ "$suite" == "$codename" ]] && {
    mirror=$uri
    break
  }
done
[[ -n "$mirror" ]] || fail "apt's sources here name no mirror for $codename"

sha=$(git -C "$repo" rev-parse HEAD)
branch=$(git -C "$repo" symbolic-ref --short -q HEAD || echo fresh)
[[ -z "$(git -C "$repo" status --porcelain)" ]] ||
  echo "fresh-machine: note: uncommitted changes are not tested (the clone is of ${sha:0:12})"

trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== fresh-machine: $codename minbase from $mirror in $root"
if [[ $reuse == true ]]; then
  [[ -f "$ready" && -d "$root" ]] || fail "--reuse: no finished chroot in $dir (run once with --keep)"
  unmount_all || fail "something is still mounted under $root"
  echo "== reusing the chroot of an earlier run"
  debootstrap_time="reused"
else
  if [[ -e "$root" ]]; then
    [[ -f "$ready" || -f "$dir/chroot.partial" ]] ||
      fail "$root exists and was not made by this script; remove it or choose another --dir"
    echo "== removing the chroot of an earlier run"
    remove_chroot
  fi
  if ! command -v debootstrap >/dev/null; then
    echo "== installing debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap ||
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends debootstrap; } || fail "cannot install debootstrap"
  fi
  echo "== debootstrap --variant=minbase $codename"
  touch "$dir/chroot.partial"
  t=$SECONDS
  debootstrap --variant=minbase "$codename" "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 || {
    tail -n 20 "$dir/debootstrap.log" >&2
    fail "debootstrap failed (the whole log is $dir/debootstrap.log)"
  }
  debootstrap_time=$(since $t)
  # The machine's Debian sources, as a new install would have them; no service starts.
  printf 'deb %s\n' "${entries[@]}" >"$root/etc/apt/sources.list"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  mv "$dir/chroot.partial" "$ready"
fi
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mount_all

rm -rf "$root/root/checkers"
git clone --quiet --no-checkout "$repo" "$root/root/checkers"
git -C "$root/root/checkers" checkout --quiet -B "$branch" "$sha"
echo "== cloned ${sha:0:12} ($branch) to /root/checkers"

before=$(package_count)
failed=()
mkdir -p "$dir/logs"
rm -f "$dir/logs/"* "$dir/run.png"

test_env=()
[[ $ci == true ]] && test_env=(CI=true)
echo "== ${test_env[*]:+${test_env[*]} }./test.sh"
t=$SECONDS
if in_chroot "${test_env[@]}" /bin/bash -c 'cd /root/checkers && exec ./test.sh'; then
  test_result=passed
else
  test_result="FAILED ($?)"
  failed+=(./test.sh)
fi
test_time=$(since $t)
cp "$root/root/checkers/"build*/Testing/Temporary/LastTest*.log "$dir/logs/" 2>/dev/null || true
after_test=$(package_count)

echo "== SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./run.sh --frames $frames"
t=$SECONDS
if in_chroot SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /bin/bash -c \
  "cd /root/checkers && exec ./run.sh --frames $frames --screenshot /root/run.png" 2>&1 |
  tee "$dir/logs/run.txt" && [[ -s "$root/root/run.png" ]]; then
  run_result=passed
  cp "$root/root/run.png" "$dir/run.png"
else
  run_result=FAILED
  failed+=(./run.sh)
fi
run_time=$(since $t)

# Without any display the same command shows a computer match in the terminal.
echo "== ./run.sh without a display"
t=$SECONDS
if in_chroot timeout 300 /bin/bash -c 'cd /root/checkers && exec ./run.sh' >"$dir/logs/match.txt" 2>&1 &&
  grep -q '^summary: ' "$dir/logs/match.txt"; then
  match_result=passed
  tail -n 2 "$dir/logs/match.txt"
else
  match_result=FAILED
  tail -n 20 "$dir/logs/match.txt"
  failed+=("./run.sh without a display")
fi
match_time=$(since $t)
after=$(package_count)
# Once ./test.sh has set the machine up, ./run.sh finds everything there.
if grep -q 'Installing missing' "$dir/logs/run.txt" "$dir/logs/match.txt"; then
  echo "fresh-machine: ./run.sh installed packages again after ./test.sh had"
  run_result+=", but installed packages again"
  failed+=("./run.sh (setup again)")
fi

echo "== fresh-machine: $codename minbase, commit ${sha:0:12}${cpus:+, CPUs $cpus ($(in_chroot nproc) cores)}"
printf '   %-24s %s\n' "debootstrap" "$debootstrap_time" \
  "${test_env[*]:+${test_env[*]} }./test.sh" "$test_time  $test_result" \
  "./run.sh (dummy drivers)" "$run_time  $run_result" \
  "./run.sh (no display)" "$match_time  $match_result" \
  "packages" "$before before, $after after: $((after - before)) installed ($((after_test - before)) by ./test.sh)" \
  "total" "$(since $start)"
[[ -f "$dir/run.png" ]] && echo "   the last frame of ./run.sh: $dir/run.png"
echo "   the test logs: $dir/logs/"
((${#failed[@]} == 0)) || {
  echo "fresh-machine: failed: ${failed[*]}"
  exit 1
}
