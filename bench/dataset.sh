# Sourced by the benchmark scripts: picks the data set named by $1, generates
# it once, deterministically, and sets `files`, `rows`, `inputs` and
# `description`.
#
#   280mb      8 files of 400,000 rows, 8 to 16 columns each (the default)
#   1gb        16 files of 700,000 rows, 8 to 16 columns each
#   290mb      8 files of 400,000 rows, 13 columns each
#   4.6gb      64 files of 700,000 rows, 15 columns each
#   4.6gb-one  one file of 44,800,000 rows, 15 columns
#   short      one file of 20,000,000 rows of one short number each (78 MB);
#              also called tall
#   wide       one file of 20,000 rows of 5,000 short numbers each (389 MB)
#   sources    64 files of 20 rows of 5,000 short numbers each: the column
#              sources window's largest case
set_name=${1:-280mb}
[ "$set_name" = tall ] && set_name=short
options=()
case "$set_name" in
  280mb) files=8 rows=400000 ;;
  1gb) files=16 rows=700000 ;;
  290mb) files=8 rows=400000 options=(--columns 13) ;;
  4.6gb) files=64 rows=700000 options=(--columns 15) ;;
  4.6gb-one) files=1 rows=44800000 options=(--columns 15) ;;
  short) files=1 rows=20000000 options=(--columns 1 --short) ;;
  wide) files=1 rows=20000 options=(--columns 5000 --short) ;;
  sources) files=64 rows=20 options=(--columns 5000 --short) ;;
  *) echo "usage: $0 [280mb|1gb|290mb|4.6gb|4.6gb-one|short|tall|wide|sources]" >&2; exit 2 ;;
esac
data="bench/data/$set_name"
[ -f "$data/done" ] || { python3 bench/generate.py "${options[@]}" "$data" "$files" "$rows" >/dev/null && touch "$data/done"; }
inputs=("$data"/log*.txt)
mkdir -p bench/out

# 20000000 as 20,000,000.
grouped() { printf '%d' "$1" | sed ':a; s/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/; ta'; }
columns=${options[1]:-}
description="$(grouped "$files") file$([ "$files" -eq 1 ] || echo s) of $(grouped "$rows") rows, \
$([ -n "$columns" ] && echo "$(grouped "$columns") column$([ "$columns" -eq 1 ] || echo s)" || echo "8 to 16 columns")\
$([ "$files" -eq 1 ] || echo " each")"
