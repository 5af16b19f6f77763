"""Rawbridge for Python: Nikon total station raw files to DC, KEL and
FieldLedger XML files (and every other format of the library), and DC files
to Nikon point upload files.

    import rawbridge
    rawbridge.convert("job.raw", "job.dc")                  # by the extension
    rawbridge.convert("job.raw", "job.out", format="kel")
    rawbridge.convert("job.raw", "job.xml", version=1100)   # FieldLedger
    rawbridge.convert("job.dc", "job.txt", answer="renumber")

A conversion that fails raises ConversionError, whose text is the library's
reason (RawbridgeLastError). The library is the copy inside this package
when it was built beside a build of it, else the file that RAWBRIDGE_LIBRARY
names, else the system's librawbridge.so.0 (rawbridge.dll on Windows).
"""
import os
import threading
from importlib import metadata
from pathlib import Path
from typing import Dict, Optional, Union

from . import _library
from ._library import LibraryNotFoundError

try:
    __version__: Optional[str] = metadata.version("rawbridge")
except metadata.PackageNotFoundError:  # imported from the source tree
    __version__ = None

__all__ = [
    "ConversionError", "LibraryNotFoundError", "EXTENSIONS", "convert", "to_dc", "to_kel",
    "to_fieldledger", "to_upload", "to_csv", "to_dxf", "library_version", "library_path",
]

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

#: The format of an output file by its extension (compared without case).
EXTENSIONS: Dict[str, str] = {
    ".dc": "dc",
    ".kel": "kel",
    ".xml": "fieldledger",
    ".txt": "upload",
    ".csv": "csv",
    ".dxf": "dxf",
}

#: The FieldLedger product version when none is given: the newer schema.
DEFAULT_FIELDLEDGER_VERSION = 1130

# The point name question of the upload, as the library's dialog answers it.
_ANSWERS = {"keep": 1, "renumber": 2}


class ConversionError(Exception):
    """A conversion that failed. Its text is the library's reason
    (RawbridgeLastError); `function` is the export that failed and `result`
    its result code (0 failed; 2 for an upload: no usable point)."""

    def __init__(self, function: str, result: int, reason: str) -> None:
        super().__init__(reason)
        self.function = function
        self.result = result
        self.reason = reason


def _encode(name: PathLike) -> bytes:
    """A file name as the library takes it: 8-bit text in the ANSI code page."""
    if isinstance(name, bytes):
        return name
    name = os.fspath(name)
    if isinstance(name, bytes):
        return name
    return name.encode("mbcs") if _library.WINDOWS else os.fsencode(name)


def _decode(text: Optional[bytes]) -> str:
    if not text:
        return ""
    return text.decode("mbcs", "replace") if _library.WINDOWS else os.fsdecode(text)


# The dialogs the library may show during a call. None of them may wait for a
# person: the error box is silent (its text reaches ConversionError), the save
# dialog, which an output name always avoids, cancels, and the point name
# question gives the answer of the call. They stay referenced while
# installed, and one call at a time installs and uses them.
_lock = threading.Lock()
_answer = _ANSWERS["keep"]


@_library.ErrorBoxFn
def _silent_error_box(text, context):
    pass


@_library.SaveDialogFn
def _cancel_save(request, chosen, size, context):
    return 0


@_library.PointNameDialogFn
def _point_name_answer(context):
    return _answer


def _call(function: str, *args, answer: int = _ANSWERS["keep"]):
    """Calls an export with the package's dialogs installed (the point name
    question answered by `answer`); gives its result and the library's
    reason."""
    global _answer
    library = _library.load(__version__)
    with _lock:
        _answer = answer
        library.RawbridgeSetDialogs(_silent_error_box, _cancel_save, _point_name_answer, None)
        return getattr(library, function)(*args), _decode(library.RawbridgeLastError())


def _check(function: str, result: int, ok: int, reason: str) -> None:
    if result != ok:
        raise ConversionError(function, result, reason)


def _names(input_file: PathLike, output_file: PathLike):
    if not os.fspath(output_file):
        raise ValueError("an output file is needed")
    return _encode(input_file), _encode(output_file)


def to_dc(input_file: PathLike, output_file: PathLike) -> None:
    """Converts a Nikon raw file to a DC file (NikonToDCFile)."""
    result, reason = _call("NikonToDCFile", *_names(input_file, output_file))
    _check("NikonToDCFile", result, -1, reason)


def to_kel(input_file: PathLike, output_file: PathLike) -> None:
    """Converts a Nikon raw file to a KEL file (NikonToKELFile)."""
    result, reason = _call("NikonToKELFile", *_names(input_file, output_file))
    _check("NikonToKELFile", result, -1, reason)


def to_fieldledger(input_file: PathLike, output_file: PathLike, *,
                   version: int = DEFAULT_FIELDLEDGER_VERSION) -> None:
    """Converts a Nikon raw file to a FieldLedger XML job file
    (NikonToFieldLedgerFile); `version` is the FieldLedger product version,
    which picks the schema (1130, the default, the newer one)."""
    result, reason = _call("NikonToFieldLedgerFile", *_names(input_file, output_file),
                           int(version))
    _check("NikonToFieldLedgerFile", result, -1, reason)


def to_upload(input_file: PathLike, output_file: PathLike, *, answer: str = "keep") -> None:
    """Converts a DC file to a Nikon point upload file (DCFileToNikon).
    `answer` answers the question of the library when some point names are
    not whole numbers: "keep" the names or "renumber" the points. A DC file
    without a usable point raises ConversionError with result 2."""
    if answer not in _ANSWERS:
        raise ValueError(f"answer must be 'keep' or 'renumber', not {answer!r}")
    result, reason = _call("DCFileToNikon", *_names(input_file, output_file),
                           answer=_ANSWERS[answer])
    _check("DCFileToNikon", result, 1, reason)


def _by_name(format_name: str, input_file: PathLike, output_file: PathLike) -> None:
    result, reason = _call("RawbridgeConvert", *_names(input_file, output_file),
                           format_name.encode("ascii"))
    _check("RawbridgeConvert", result, -1, reason)


def to_csv(input_file: PathLike, output_file: PathLike) -> None:
    """Converts a Nikon raw file to a CSV file of its points (RawbridgeConvert "csv")."""
    _by_name("csv", input_file, output_file)


def to_dxf(input_file: PathLike, output_file: PathLike) -> None:
    """Converts a Nikon raw file to a DXF drawing (RawbridgeConvert "dxf")."""
    _by_name("dxf", input_file, output_file)


def convert(input_file: PathLike, output_file: PathLike, *, format: Optional[str] = None,
            version: Optional[int] = None, answer: Optional[str] = None) -> None:
    """Converts `input_file` to `output_file` in `format`, by default the
    format of the output's extension (EXTENSIONS: .dc, .kel, .xml
    FieldLedger, .txt upload from a DC file, .csv, .dxf). `format` may also
    name any other format of the library (`rawbridge --formats`).
    `version` is the FieldLedger product version (default 1130), `answer`
    the upload's answer to the point name question ("keep", the default, or
    "renumber"). Raises ConversionError with the library's reason."""
    if format is None:
        extension = os.path.splitext(os.fsdecode(os.fspath(output_file)))[1].lower()
        if extension not in EXTENSIONS:
            raise ValueError(f"no format for the extension {extension!r} of the output "
                             f"(one of {', '.join(EXTENSIONS)}); give format=")
        format = EXTENSIONS[extension]
    if version is not None and format != "fieldledger":
        raise TypeError("version= is for the fieldledger format")
    if answer is not None and format != "upload":
        raise TypeError("answer= is for the upload format")
    if format == "dc":
        to_dc(input_file, output_file)
    elif format == "kel":
        to_kel(input_file, output_file)
    elif format == "fieldledger":
        to_fieldledger(input_file, output_file,
                       version=DEFAULT_FIELDLEDGER_VERSION if version is None else version)
    elif format == "upload":
        to_upload(input_file, output_file, answer="keep" if answer is None else answer)
    else:
        _by_name(format, input_file, output_file)


def library_version() -> str:
    """The version of the loaded library (RawbridgeVersion), "MAJOR.MINOR.PATCH"."""
    return _library.load(__version__).RawbridgeVersion().decode("ascii")


def library_path() -> str:
    """The file (or, for the system's library, the name) the library was loaded from."""
    _library.load(__version__)
    return _library.loaded_path() or ""
