# Sourced by the benchmark scripts: picks the data set named by $1, generates
# it once, deterministically, and sets `inputs` and `description`.
#
#   280mb      8 files of 400,000 rows, 8 to 16 of 20 columns each (the default)
#   1gb        16 files of 700,000 rows, the same shape
#   290mb      8 files of 400,000 rows, 13 columns each
#   4.6gb      64 files of 700,000 rows, 15 columns each
#   4.6gb-one  one file of 44,800,000 rows, 15 columns
#   short      one file of 20,000,000 rows of one short number each (78 MB)
#   wide       one file of 5,000 columns and 20,000 rows
#   tall       one file of one column and 20,000,000 rows
options=()
files=""
case "${1:-280mb}" in
  280mb) files=8 rows=400000 ;;
  1gb) files=16 rows=700000 ;;
  290mb) files=8 rows=400000 options=(--columns 13) ;;
  4.6gb) files=64 rows=700000 options=(--columns 15) ;;
  4.6gb-one) files=1 rows=44800000 options=(--columns 15) ;;
  short) files=1 rows=20000000 options=(--columns 1 --short) ;;
  wide) columns=5000 rows=20000 ;;
  tall) columns=1 rows=20000000 ;;
  *) echo "usage: $0 [280mb|1gb|290mb|4.6gb|4.6gb-one|short|wide|tall]" >&2; exit 2 ;;
esac
# 20000000 as 20,000,000.
grouped() { printf '%d' "$1" | sed ':a; s/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/; ta'; }
data="bench/data/${1:-280mb}"
if [ -n "$files" ]; then
  [ -f "$data/done" ] || { python3 bench/generate.py "${options[@]}" "$data" "$files" "$rows" >/dev/null && touch "$data/done"; }
  description="$files file$([ "$files" -eq 1 ] || echo s) of $(grouped "$rows") rows"
else
  mkdir -p "$data"
  [ -f "$data/done" ] || { python3 bench/generate_grid.py "$data/grid.txt" "$columns" "$rows" && touch "$data/done"; }
  description="$(grouped "$columns") column$([ "$columns" -eq 1 ] || echo s) × $(grouped "$rows") rows"
fi
inputs=("$data"/*.txt)
mkdir -p bench/out
