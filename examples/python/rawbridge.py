"""Rawbridge from Python, through ctypes: one function per export of the C
library. A call that fails raises RawbridgeError, which carries the
library's reason (RawbridgeLastError).

The library is librawbridge.so.0 (rawbridge.dll on Windows), found by the
system's loader, or the file that $RAWBRIDGE_LIBRARY names.
"""
import ctypes
import ctypes.util
import os
import sys
import types

_WINDOWS = sys.platform == "win32"
# File names and texts are 8-bit strings in the ANSI code page.
_ENCODING = "mbcs" if _WINDOWS else sys.getfilesystemencoding()


class RawbridgeError(Exception):
    """A failed call: function, its result code and the library's reason."""

    def __init__(self, function, result, reason):
        super().__init__(f"{function}: {reason}")
        self.function = function
        self.result = result
        self.reason = reason


def _library_name():
    if os.environ.get("RAWBRIDGE_LIBRARY"):
        return os.environ["RAWBRIDGE_LIBRARY"]
    if _WINDOWS:
        return "rawbridge.dll"
    return ctypes.util.find_library("rawbridge") or "librawbridge.so.0"


# __stdcall on Windows, the C convention elsewhere, for calls and callbacks.
if _WINDOWS:
    _lib = ctypes.WinDLL(_library_name())
    _FUNCTYPE = ctypes.WINFUNCTYPE
else:
    _lib = ctypes.CDLL(_library_name())
    _FUNCTYPE = ctypes.CFUNCTYPE


class SaveRequest(ctypes.Structure):
    _fields_ = [(name, ctypes.c_char_p)
                for name in ("title", "filter", "defaultExt", "proposedName", "initialDir")]


_ErrorBoxFn = _FUNCTYPE(None, ctypes.c_char_p, ctypes.c_void_p)
_SaveDialogFn = _FUNCTYPE(ctypes.c_int, ctypes.POINTER(SaveRequest), ctypes.c_void_p,
                          ctypes.c_uint, ctypes.c_void_p)
_PointNameDialogFn = _FUNCTYPE(ctypes.c_int, ctypes.c_void_p)

for _name, _restype, _argtypes in (
        ("NikonToDCFile", ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p]),
        ("NikonToKELFile", ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p]),
        ("NikonToFieldLedgerFile", ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]),
        ("DCFileToNikon", ctypes.c_short, [ctypes.c_char_p, ctypes.c_char_p]),
        ("RawbridgeSetDialogs", None, [_ErrorBoxFn, _SaveDialogFn, _PointNameDialogFn,
                                       ctypes.c_void_p]),
        ("RawbridgeLastError", ctypes.c_char_p, [])):
    getattr(_lib, _name).restype = _restype
    getattr(_lib, _name).argtypes = _argtypes


def _encode(name):
    if name is None or isinstance(name, bytes):
        return name
    return os.fspath(name).encode(_ENCODING)


def _decode(text):
    return text.decode(_ENCODING, "replace") if text else ""


def last_error():
    """Why this thread's last call failed; "" after a success."""
    return _decode(_lib.RawbridgeLastError())


def _check(function, result, ok):
    if result != ok:
        raise RawbridgeError(function, result, last_error())


def nikon_to_dc(input_file, output_file=None):
    """Nikon raw to DC; without an output name the save dialog asks."""
    _check("NikonToDCFile", _lib.NikonToDCFile(_encode(input_file), _encode(output_file)), -1)


def nikon_to_kel(input_file, output_file=None):
    _check("NikonToKELFile", _lib.NikonToKELFile(_encode(input_file), _encode(output_file)), -1)


def nikon_to_fieldledger(input_file, output_file=None, version=1130):
    _check("NikonToFieldLedgerFile",
           _lib.NikonToFieldLedgerFile(_encode(input_file), _encode(output_file), version), -1)


def dc_to_nikon(input_file, output_file):
    """DC file to a Nikon point upload file. Raises RawbridgeError with
    result 2 when the DC file holds no usable point, 0 on failure or when
    the point name question was cancelled."""
    _check("DCFileToNikon", _lib.DCFileToNikon(_encode(input_file), _encode(output_file)), 1)


# The installed callbacks, kept alive for as long as the library may call them.
_dialogs = None

CANCEL, KEEP_NAMES, RENUMBER = 0, 1, 2


def set_dialogs(error_box=None, save_dialog=None, point_name_dialog=None):
    """Installs Python dialogs; None restores the library's default of that one.

    error_box(text); save_dialog(request) gets the request's title, filter,
    defaultExt, proposedName and initialDir and returns the chosen file name
    or None to cancel; point_name_dialog() returns CANCEL, KEEP_NAMES or
    RENUMBER.
    An exception in a dialog counts as a cancel."""
    global _dialogs

    def error_box_fn(text, _context):
        try:
            error_box(_decode(text))
        except Exception:  # nothing may unwind into the library
            pass

    def save_dialog_fn(request, chosen, size, _context):
        try:
            fields = request.contents
            name = save_dialog(types.SimpleNamespace(
                **{f: _decode(getattr(fields, f)) for f, _ in SaveRequest._fields_}))
            data = _encode(name) if name is not None else None
        except Exception:
            return 0
        if data is None or len(data) >= size:
            return 0
        ctypes.memmove(chosen, data + b"\0", len(data) + 1)
        return 1

    def point_name_fn(_context):
        try:
            return int(point_name_dialog())
        except Exception:
            return CANCEL

    callbacks = (_ErrorBoxFn(error_box_fn) if error_box else _ErrorBoxFn(),
                 _SaveDialogFn(save_dialog_fn) if save_dialog else _SaveDialogFn(),
                 _PointNameDialogFn(point_name_fn) if point_name_dialog else _PointNameDialogFn())
    _lib.RawbridgeSetDialogs(*callbacks, None)
    _dialogs = callbacks
