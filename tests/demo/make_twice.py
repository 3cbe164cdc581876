#!/usr/bin/env python3
"""Runs the demo generator twice on one manifest, into FOLDER/a and FOLDER/b,
and fails unless both runs staged the same files with the same bytes.

    make_twice.py FOLDER MANIFEST MAKER...
"""
import filecmp
import shutil
import subprocess
import sys
from pathlib import Path


def main():
    folder, manifest, maker = Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
    shutil.rmtree(folder, ignore_errors=True)
    for run in ("a", "b"):
        subprocess.run(maker + ["--manifest", manifest, "--work", str(folder / run / "work"),
                                "--out", str(folder / run / "data"), "--listing", str(folder / run / "staged.txt")],
                       check=True)
    a, b = folder / "a" / "data", folder / "b" / "data"
    names = sorted(p.name for p in a.iterdir())
    if names != sorted(p.name for p in b.iterdir()):
        sys.exit("make_twice: the two runs staged different files")
    if not names:
        sys.exit("make_twice: nothing was staged")
    _, differ, errors = filecmp.cmpfiles(a, b, names, shallow=False)
    if differ or errors:
        sys.exit(f"make_twice: the runs differ in {', '.join(differ + errors)}")
    print(f"{len(names)} files alike in two runs")


if __name__ == "__main__":
    main()
