#!/usr/bin/env bash
# Runs a launcher of the merge in parts end to end:
#   launcher_test.sh parallel|dask QUORBEL-MERGE
# Its result must be the one-machine merge byte for byte, with and without a
# source column; a part that fails must fail the launcher and leave OUTPUT
# as it was.
set -euo pipefail
launcher=$1
export QUORBEL_MERGE=$2
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

launch() {
  case "$launcher" in
    parallel) "$scripts/parallel-merge.sh" -n 3 "$@" ;;
    parallel-ssh) "$scripts/parallel-merge.sh" -n 3 -S 2/: "$@" ;;
    dask) "$scripts/dask-merge.py" --workers 2 --parts 3 "$@" ;;
  esac
}

# Copies, empty titles, a byte-order mark, letter case that later files
# change, a file without rows, a name with a blank.
printf '\xEF\xBB\xBFid\tTemp\tTemp\r\n1\t2\t3\r\n' > 1.txt
printf 'ID\tTEMP (copy)\t\n4\t5\t6\n' > 2.txt
printf 'temp\n' > '3 titles only.txt'
printf 'Empty column 1\tnew\n7\t8\n9\n' > 4.txt
printf 'NEW\tid\n10\t11\n' > 5.txt
ls ./*.txt > list

fail() { echo "launcher_test $launcher: $*" >&2; exit 1; }

for source in "" "--source-column=From"; do
  "$QUORBEL_MERGE" $source --files-from=list > whole
  launch $source -o parts --files-from=list
  cmp whole parts || fail "parts differ from the whole merge ${source:+with $source}"
done

# Parts that fail, while the title line comes out.
cat > failing-merge <<EOF
#!/usr/bin/env bash
[[ " \$* " == *" --no-title-line "* ]] && { echo "part failed" >&2; exit 1; }
exec "$QUORBEL_MERGE" "\$@"
EOF
chmod +x failing-merge
echo "keep me" > kept
if QUORBEL_MERGE=$PWD/failing-merge launch -o kept --files-from=list; then
  fail "a failing part went unnoticed"
fi
[ "$(cat kept)" = "keep me" ] || fail "a failing part changed the output"
echo "launcher_test $launcher: 1 passed, 0 failed"
