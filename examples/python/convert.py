"""Converts a Nikon raw job with the rawbridge package (pip install ./python):
to a DC file and a KEL file, and the DC file on to a Nikon point upload file
with the points renumbered. A failure prints the library's reason.

usage: python3 convert.py JOB.raw OUTPUT-FOLDER
writes OUTPUT-FOLDER/JOB.dc, JOB.kel and JOB.txt
"""
import sys
from pathlib import Path

import rawbridge


def main(job: str, folder: str) -> int:
    # The job's name up to its first ".", as the library's save dialog proposes it.
    stem = Path(folder) / Path(job).name.split(".")[0]
    dc, kel, points = (Path(f"{stem}{extension}") for extension in (".dc", ".kel", ".txt"))
    try:
        rawbridge.convert(job, dc)
        rawbridge.convert(job, kel)
        rawbridge.convert(dc, points, answer="renumber")
    except rawbridge.ConversionError as error:
        print(f"{error.function} failed: {error}", file=sys.stderr)
        return 1
    print(f"{dc}\n{kel}\n{points}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} JOB.raw OUTPUT-FOLDER")
    sys.exit(main(sys.argv[1], sys.argv[2]))
