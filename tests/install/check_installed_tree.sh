#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that every file lands
# where the desktop, man and bash-completion look for it, that each passes its
# format's own checker where that is installed, and that the manual page and
# the completion know every option that quorbel-merge --help lists.
# Usage: check_installed_tree.sh BUILD_DIR WITH_GUI(0|1)
set -euo pipefail
build=$1
with_gui=$2

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
has() { command -v "$1" >/dev/null; }

expect_file() {
  [ -f "$prefix/$1" ] || fail "$1 is not installed"
}

# Width and height from a PNG's header, as WIDTHxHEIGHT.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print ($1*2^24 + $2*2^16 + $3*2^8 + $4) "x" ($5*2^24 + $6*2^16 + $7*2^8 + $8) }'
}

pages=(quorbel-merge)
expect_file bin/quorbel-merge
expect_file share/bash-completion/completions/quorbel-merge
expect_file share/doc/quorbel/copyright
expect_file share/doc/quorbel/changelog.gz

if [ "$with_gui" = 1 ]; then
  pages+=(quorbel)
  expect_file bin/quorbel
  expect_file share/applications/quorbel.desktop
  metainfo=share/metainfo/example.quorbel.quorbel.metainfo.xml
  expect_file "$metainfo"
  for size in 16 22 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/quorbel.png
    expect_file "$icon"
    [ ! -f "$prefix/$icon" ] || [ "$(png_size "$prefix/$icon")" = "${size}x${size}" ] ||
      fail "$icon is $(png_size "$prefix/$icon") pixels"
  done
  expect_file share/icons/hicolor/scalable/apps/quorbel.svg
  if has desktop-file-validate; then
    desktop-file-validate "$prefix/share/applications/quorbel.desktop" || fail "desktop-file-validate"
  fi
  if has appstreamcli; then
    appstreamcli validate --no-net "$prefix/$metainfo" >/dev/null || fail "appstreamcli validate: $(appstreamcli validate --no-net "$prefix/$metainfo")"
  fi
fi

for page in "${pages[@]}"; do
  expect_file "share/man/man1/$page.1.gz"
  if has man; then
    warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "$page(1) does not format cleanly: $warnings"
  fi
done

# The options in the usage's option column ("  -h, --help  show ..."), with
# the "=" of those written "--name=VALUE".
options=$("$prefix/bin/quorbel-merge" --help | sed -nE 's/^ +(-[^ ].*)$/\1/p' | sed -E 's/  .*//' |
  grep -oE -- '(^|[ ,])--?[[:alnum:]][[:alnum:]-]*=?' | tr -d ' ,')
[ -n "$options" ] || fail "no options found in quorbel-merge --help"

if has man; then
  manual=$(MANWIDTH=200 man -l "$prefix/share/man/man1/quorbel-merge.1.gz" 2>/dev/null)
  for option in $options; do
    pattern="(^|[^[:alnum:]-])$option"
    [[ $option == *= ]] || pattern+="([^[:alnum:]-]|$)"
    grep -qE -- "$pattern" <<<"$manual" || fail "quorbel-merge(1) does not name $option"
  done
fi

completion_library=/usr/share/bash-completion/bash_completion
if [ -f "$completion_library" ]; then
  fixture=$(mktemp -d)
  trap 'rm -rf "$prefix" "$fixture"' EXIT
  mkdir "$fixture/tables"
  touch "$fixture/a.txt" "$fixture/b.tsv" "$fixture/with blank.txt" "$fixture/-dash.txt"
  # Each case: the line as typed | the completions bash-completion offers,
  # sorted and separated by blanks ("" for none).
  cases=(
    "quorbel-merge --f|--files-from= --fill="
    "quorbel-merge --j|--join-near"
    "quorbel-merge --fill |"
    "quorbel-merge --h|--help"
    "quorbel-merge -o |-dash.txt a.txt b.tsv tables with blank.txt"
    "quorbel-merge -o w|with blank.txt"
    "quorbel-merge -o -|-dash.txt"
    "quorbel-merge --files-from=-|-dash.txt"
    "quorbel-merge --files-from=t|tables"
    "quorbel-merge --files-from |-dash.txt a.txt b.tsv tables with blank.txt"
    "quorbel-merge a.txt b|b.tsv"
    "quorbel-merge -0 --files-from=list.txt a|a.txt"
    "quorbel-merge -- -|-dash.txt"
    "quorbel-merge --unknown=|"
    "quorbel-merge --source-column |"
    "quorbel-merge --source-column=|"
    "quorbel-merge --source-column=File a|a.txt"
  )
  for option in $options; do
    cases+=("quorbel-merge ${option%=}|$option")
  done
  results=$(cd "$fixture" && bash --norc -s "$completion_library" \
    "$prefix/share/bash-completion/completions/quorbel-merge" "${cases[@]}" <<'SCRIPT'
library=$1 completion=$2
shift 2
source "$library"
source "$completion"
complete -p quorbel-merge >/dev/null || echo "not registered"
# compopt works only inside a real completion; its choice of blanks is not tested.
compopt() { :; }
for case in "$@"; do
  line=${case%%|*}
  spaced=${line//=/ = }
  read -ra COMP_WORDS <<<"$spaced"
  [[ $spaced == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _quorbel_merge quorbel-merge
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
  [ "$offered" = "${case#*|}" ] || echo "'$line' offers '$offered', expected '${case#*|}'"
done
SCRIPT
  )
  [ -z "$results" ] || fail "bash completion: $results"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree complete"
