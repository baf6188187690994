#!/usr/bin/env bash
# Merges files in contiguous parts through GNU parallel, on this machine or
# on hosts reached over ssh: the title line of the whole list, worked out
# here from the title lines alone, then each part's rows, in order.
#
#   scripts/parallel-merge.sh [-n PARTS] [-S HOSTS] [-o OUTPUT]
#                             [--source-column=NAME] [--files-from=LIST | FILE...]
#
#   -n PARTS     how many parts to cut the list into (default: the cores here)
#   -S HOSTS     GNU parallel's --sshlogin: ssh logins that run the parts,
#                comma-separated, ":" for this machine. They must see the
#                files, quorbel-merge and OUTPUT's folder by the same paths
#                (shared storage), and use the same locale.
#   -o OUTPUT    where the result goes (default: standard output); it is
#                replaced only once the whole result is written
#   --source-column=NAME, --files-from=LIST   as quorbel-merge takes them;
#                a LIST holds one name a line
#
# $QUORBEL_MERGE names the program (default: quorbel-merge on PATH).
set -euo pipefail

merge=${QUORBEL_MERGE:-quorbel-merge}
parts=$(nproc)
hosts=()
output=
source=()
files=()

usage() {
  sed -n '6,7s/^#  //p' "$0" >&2
  exit 2
}

# As quorbel-merge reads a LIST: a CR before the line end belongs to it,
# empty lines name nothing.
read_list() {
  local name
  while IFS= read -r name || [ -n "$name" ]; do
    name=${name%$'\r'}
    [ -z "$name" ] || files+=("$name")
  done < "$1"
}

while [ $# -gt 0 ]; do
  case "$1" in -n | -S | -o) [ $# -ge 2 ] || usage ;; esac
  case "$1" in
    -n) parts=$2; shift 2 ;;
    # On other hosts the parts run where they would run here, so that
    # names relative to this folder find their files.
    -S) hosts=(--sshlogin "$2" --workdir "$PWD"); shift 2 ;;
    -o) output=$2; shift 2 ;;
    --source-column=*) source=("$1"); shift ;;
    --files-from=*) read_list "${1#--files-from=}"; shift ;;
    --) shift; files+=("$@"); break ;;
    -*) usage ;;
    *) files+=("$1"); shift ;;
  esac
done
if [ ${#files[@]} -eq 0 ] || ! [[ "$parts" =~ ^[1-9][0-9]*$ ]]; then usage; fi
[ "$parts" -gt ${#files[@]} ] && parts=${#files[@]}

# The columns file and the parts' lists lie beside OUTPUT, where the hosts
# that share its folder find them.
work=$(mktemp -d "$(cd "$(dirname "${output:-${TMPDIR:-/tmp}/.}")" && pwd)/.quorbel-parts.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Each part a run of whole files, as even in number as the cut allows; the
# names go as given, so that a source column names them as the whole merge.
for ((part = 0; part < parts; ++part)); do
  first=$((part * ${#files[@]} / parts))
  end=$(((part + 1) * ${#files[@]} / parts))
  printf '%s\0' "${files[@]:first:end-first}" > "$work/part.$part"
done
printf '%s\0' "${files[@]}" > "$work/all"

result=$work/result
[ -n "$output" ] || result=/dev/stdout
"$merge" --columns-only "${source[@]}" -0 --files-from="$work/all" > "$work/columns"
{
  cat "$work/columns"
  # -k keeps the parts in order; the first failure stops the others.
  parallel --will-cite -q -k --halt now,fail=1 "${hosts[@]}" \
    "$merge" --columns-from="$work/columns" --no-title-line "${source[@]}" -0 --files-from="$work/part.{}" \
    ::: $(seq 0 $((parts - 1)))
} > "$result"
[ -z "$output" ] || mv -f "$result" "$output"
