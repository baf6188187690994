# Sourced by the benchmark scripts: picks the data set named by $1, generates
# it once, deterministically, and sets `files`, `rows` and `inputs`.
#
#   280mb      8 files of 400,000 rows, 8 to 16 columns each (the default)
#   1gb        16 files of 700,000 rows, 8 to 16 columns each
#   290mb      8 files of 400,000 rows, 13 columns each
#   4.6gb      64 files of 700,000 rows, 15 columns each
#   4.6gb-one  one file of 44,800,000 rows, 15 columns
#   short      one file of 20,000,000 rows of one short number each (78 MB)
options=()
case "${1:-280mb}" in
  280mb) files=8 rows=400000 ;;
  1gb) files=16 rows=700000 ;;
  290mb) files=8 rows=400000 options=(--columns 13) ;;
  4.6gb) files=64 rows=700000 options=(--columns 15) ;;
  4.6gb-one) files=1 rows=44800000 options=(--columns 15) ;;
  short) files=1 rows=20000000 options=(--columns 1 --short) ;;
  *) echo "usage: $0 [280mb|1gb|290mb|4.6gb|4.6gb-one|short]" >&2; exit 2 ;;
esac
data="bench/data/${1:-280mb}"
[ -f "$data/done" ] || { python3 bench/generate.py "${options[@]}" "$data" "$files" "$rows" >/dev/null && touch "$data/done"; }
inputs=("$data"/log*.txt)
mkdir -p bench/out
