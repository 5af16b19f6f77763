"""Finding and loading the Rawbridge library, and the prototypes of its
exports (ctypes)."""
import ctypes
import os
import sys
from pathlib import Path
from typing import Mapping, Optional

WINDOWS = sys.platform == "win32"
# The file the package carries when it was built beside a build of the
# library, and the name the system's loader finds otherwise.
LIBRARY_FILE = "rawbridge.dll" if WINDOWS else "librawbridge.so.0"


class LibraryNotFoundError(ImportError):
    """The Rawbridge library could not be loaded."""


def find_library(package_dir: Path, environ: Mapping[str, str]) -> str:
    """Where the library is: the copy inside the package, else the file that
    RAWBRIDGE_LIBRARY names, else the system's (found by the loader)."""
    bundled = package_dir / LIBRARY_FILE
    if bundled.is_file():
        return str(bundled)
    if environ.get("RAWBRIDGE_LIBRARY"):
        return environ["RAWBRIDGE_LIBRARY"]
    return LIBRARY_FILE


# __stdcall on Windows, the C convention elsewhere, for calls and callbacks.
if WINDOWS:
    _Loader = ctypes.WinDLL
    FUNCTYPE = ctypes.WINFUNCTYPE
else:
    _Loader = ctypes.CDLL
    FUNCTYPE = ctypes.CFUNCTYPE


class SaveRequest(ctypes.Structure):
    _fields_ = [(name, ctypes.c_char_p)
                for name in ("title", "filter", "defaultExt", "proposedName", "initialDir")]


ErrorBoxFn = FUNCTYPE(None, ctypes.c_char_p, ctypes.c_void_p)
SaveDialogFn = FUNCTYPE(ctypes.c_int, ctypes.POINTER(SaveRequest), ctypes.c_void_p,
                        ctypes.c_uint, ctypes.c_void_p)
PointNameDialogFn = FUNCTYPE(ctypes.c_int, ctypes.c_void_p)

_PROTOTYPES = (
    ("NikonToDCFile", ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p]),
    ("NikonToKELFile", ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p]),
    ("NikonToFieldLedgerFile", ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]),
    ("DCFileToNikon", ctypes.c_short, [ctypes.c_char_p, ctypes.c_char_p]),
    ("RawbridgeConvert", ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]),
    ("RawbridgeSetDialogs", None, [ErrorBoxFn, SaveDialogFn, PointNameDialogFn, ctypes.c_void_p]),
    ("RawbridgeLastError", ctypes.c_char_p, []),
    ("RawbridgeVersion", ctypes.c_char_p, []),
)

_loaded: Optional[ctypes.CDLL] = None
_path: Optional[str] = None


def load(package_version: Optional[str]) -> ctypes.CDLL:
    """The library, loaded on first use; it must have every export above and,
    when the package knows its own version, the same major version."""
    global _loaded, _path
    if _loaded is not None:
        return _loaded
    path = find_library(Path(__file__).resolve().parent, os.environ)
    try:
        library = _Loader(path)
    except OSError as error:
        raise LibraryNotFoundError(
            f"cannot load the Rawbridge library {path} ({error}); install it (librawbridge0), "
            "or name the file in RAWBRIDGE_LIBRARY") from None
    for name, restype, argtypes in _PROTOTYPES:
        try:
            function = getattr(library, name)
        except AttributeError:
            raise LibraryNotFoundError(
                f"the Rawbridge library {path} has no {name}: it is older than this package "
                f"({package_version})") from None
        function.restype = restype
        function.argtypes = argtypes
    found = library.RawbridgeVersion().decode("ascii", "replace")
    if package_version and found.split(".")[0] != package_version.split(".")[0]:
        raise LibraryNotFoundError(
            f"the Rawbridge library {path} is version {found}; this package needs "
            f"{package_version.split('.')[0]}.x")
    _loaded, _path = library, path
    return library


def loaded_path() -> Optional[str]:
    """The file or name the library was loaded from, once it is."""
    return _path
