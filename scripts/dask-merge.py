#!/usr/bin/python3
"""Merges files in contiguous parts on a Dask cluster.

  scripts/dask-merge.py [--scheduler ADDRESS | --workers N] [--parts N]
                        [--source-column NAME] [-o OUTPUT] (--files-from LIST | FILE...)

The title line of the whole list is worked out here, from the title lines
alone; each part then runs quorbel-merge into those columns as one task on a
worker, which writes its rows beside OUTPUT; the parts are put together in
order behind the title line. Workers must see the files, quorbel-merge and
OUTPUT's folder by the same paths (shared storage), and use the same locale.

  --scheduler ADDRESS  a running scheduler, such as tcp://dask-scheduler:8786;
                       without it a LocalCluster of --workers workers
                       (default 2) runs here
  --parts N            how many parts (default: the workers' threads)
  --merge PROGRAM      the quorbel-merge to run (default: $QUORBEL_MERGE, or
                       quorbel-merge on PATH)
  -o OUTPUT            where the result goes, replaced once it is whole;
                       without it standard output, and the parts' rows wait
                       in $TMPDIR, which only a LocalCluster shares
  --source-column NAME, --files-from LIST   as quorbel-merge takes them; a
                       LIST holds one name a line

Debian's python3-distributed imports in /usr/bin/python3 only, hence the
first line.
"""

import argparse
import os
import subprocess
import sys
import tempfile


def arguments():
    parser = argparse.ArgumentParser(usage=argparse.SUPPRESS, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scheduler")
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--parts", type=int)
    parser.add_argument("--source-column")
    parser.add_argument("--merge", default=os.environ.get("QUORBEL_MERGE", "quorbel-merge"))
    parser.add_argument("-o", "--output")
    parser.add_argument("--files-from")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    if args.files_from:
        args.files += list_names(args.files_from)
    if not args.files:
        parser.error("no input files")
    return args


def list_names(list_file):
    """The names in a LIST as quorbel-merge reads them: one a line, a CR
    before the line end belonging to it, empty lines naming nothing."""
    with open(list_file, "rb") as listed:
        lines = listed.read().split(b"\n")
    return [os.fsdecode(line.removesuffix(b"\r")) for line in lines if line.removesuffix(b"\r")]


def merge_command(args, *options):
    source = ["--source-column=" + args.source_column] if args.source_column else []
    return [args.merge, *options, *source, "-0", "--files-from=-"]


def names_input(names):
    return b"".join(os.fsencode(name) + b"\0" for name in names)


def merge_part(command, names, rows_file, folder):
    """One task: the rows of a part, written to rows_file. It runs in the
    driver's folder, where names relative to it find their files."""
    with open(rows_file, "wb") as rows:
        subprocess.run(command, input=names_input(names), stdout=rows, stderr=subprocess.PIPE, check=True,
                       cwd=folder)


def append_file(out, path):
    """Appends a file to an open file or pipe, the kernel copying it."""
    with open(path, "rb") as part:
        size = os.fstat(part.fileno()).st_size
        offset = 0
        while offset < size:
            offset += os.sendfile(out.fileno(), part.fileno(), offset, size - offset)


def contiguous_parts(files, count):
    count = max(1, min(count, len(files)))
    return [files[part * len(files) // count:(part + 1) * len(files) // count] for part in range(count)]


def client_for(args):
    # Imported here, so that --help works without Dask.
    from distributed import Client, LocalCluster

    if args.scheduler:
        return Client(args.scheduler)
    cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None)
    return Client(cluster)


def run_parts(client, args, work, columns):
    from distributed import as_completed

    threads = sum(client.nthreads().values())
    parts = contiguous_parts(args.files, args.parts or threads)
    command = merge_command(args, "--columns-from=" + columns, "--no-title-line")
    rows_files = [os.path.join(work, "part.%d" % k) for k in range(len(parts))]
    futures = [client.submit(merge_part, command, part, rows_file, os.getcwd(), pure=False)
               for part, rows_file in zip(parts, rows_files)]
    for done, future in enumerate(as_completed(futures), 1):
        future.result()
        print("dask-merge: %d of %d parts merged" % (done, len(parts)), file=sys.stderr, flush=True)
    return rows_files


def main():
    args = arguments()
    folder = os.path.dirname(os.path.abspath(args.output)) if args.output else None
    # Beside OUTPUT, where the workers that share its folder find them.
    with tempfile.TemporaryDirectory(prefix=".quorbel-parts.", dir=folder) as work:
        columns = os.path.join(work, "columns")
        with open(columns, "wb") as written:
            subprocess.run(merge_command(args, "--columns-only"), input=names_input(args.files), stdout=written,
                           check=True)
        with client_for(args) as client:
            rows_files = run_parts(client, args, work, columns)
        result = os.path.join(work, "result") if args.output else None
        with open(result, "wb") if result else os.fdopen(sys.stdout.fileno(), "wb", closefd=False) as out:
            for piece in [columns, *rows_files]:
                append_file(out, piece)
        if result:
            os.replace(result, args.output)


if __name__ == "__main__":
    try:
        main()
    except subprocess.CalledProcessError as error:
        sys.stderr.buffer.write(error.stderr or b"")
        sys.exit(error.returncode or 1)
