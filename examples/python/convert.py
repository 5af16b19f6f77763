"""Converts a Nikon raw job with the rawbridge module: to a DC file named
through the save dialog, to a KEL file, and the DC file on to a Nikon point
upload file with the points renumbered. A failure prints the reason.

usage: python3 convert.py JOB.raw OUTPUT-FOLDER
writes OUTPUT-FOLDER/JOB.dc, JOB.kel and JOB.txt
"""
import os
import sys

import rawbridge


def main(job, folder):
    chosen = []

    def save_dialog(request):
        # Takes the proposed name (JOB.dc) in the output folder.
        chosen.append(os.path.join(folder, request.proposedName))
        return chosen[-1]

    rawbridge.set_dialogs(error_box=lambda text: print("error box:", text, file=sys.stderr),
                          save_dialog=save_dialog,
                          point_name_dialog=lambda: rawbridge.RENUMBER)
    try:
        rawbridge.nikon_to_dc(job)  # no output name: the save dialog names it
        dc = chosen[-1]
        stem = dc[:-len(".dc")]
        rawbridge.nikon_to_kel(job, stem + ".kel")
        rawbridge.dc_to_nikon(dc, stem + ".txt")
    except rawbridge.RawbridgeError as error:
        print(f"{error.function} failed: {error.reason}", file=sys.stderr)
        return 1
    finally:
        rawbridge.set_dialogs()
    print("\n".join((dc, stem + ".kel", stem + ".txt")))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} JOB.raw OUTPUT-FOLDER")
    sys.exit(main(sys.argv[1], sys.argv[2]))
