# Sourced by the benchmark scripts: picks the data set named by $1, generates
# it once, deterministically, and sets `inputs` and `description`.
#   280mb  8 files of 400,000 rows, 8 to 16 of 20 columns each (the default)
#   1gb    16 files of 700,000 rows, the same shape
#   wide   one file of 5,000 columns and 20,000 rows
#   tall   one file of one column and 20,000,000 rows
case "${1:-280mb}" in
  280mb) files=8 rows=400000 ;;
  1gb) files=16 rows=700000 ;;
  wide) columns=5000 rows=20000 ;;
  tall) columns=1 rows=20000000 ;;
  *) echo "usage: $0 [280mb|1gb|wide|tall]" >&2; exit 2 ;;
esac
# 20000000 as 20,000,000.
grouped() { printf '%d' "$1" | sed ':a; s/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/; ta'; }
if [ -n "${files:-}" ]; then
  data="bench/data/${files}x${rows}"
  [ -f "$data/done" ] || { python3 bench/generate.py "$data" "$files" "$rows" >/dev/null && touch "$data/done"; }
  description="$files files of $(grouped "$rows") rows"
else
  data="bench/data/${columns}x${rows}"
  mkdir -p "$data"
  [ -f "$data/done" ] || { python3 bench/generate_grid.py "$data/grid.txt" "$columns" "$rows" && touch "$data/done"; }
  description="$(grouped "$columns") column$([ "$columns" -eq 1 ] || echo s) × $(grouped "$rows") rows"
fi
inputs=("$data"/*.txt)
mkdir -p bench/out
