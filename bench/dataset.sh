# Sourced by the benchmark scripts: picks the data set named by $1 (280mb, the
# default, or 1gb), generates it once, deterministically, and sets `files`,
# `rows` and `inputs`.
case "${1:-280mb}" in
  280mb) files=8 rows=400000 ;;
  1gb) files=16 rows=700000 ;;
  *) echo "usage: $0 [280mb|1gb]" >&2; exit 2 ;;
esac
data="bench/data/${files}x${rows}"
[ -f "$data/done" ] || { python3 bench/generate.py "$data" "$files" "$rows" >/dev/null && touch "$data/done"; }
inputs=("$data"/log*.txt)
mkdir -p bench/out
