"""The rawbridge package as it is installed: every conversion against the
golden files of the project's test suites, the choice of the format, the
library's version and the errors a caller meets."""
import os
import time
from pathlib import Path

import pytest

import rawbridge
from rawbridge import _library

# The golden files of the C++ suites, beside this package in the project.
TESTS = Path(__file__).resolve().parents[2] / "tests"
if not (TESTS / "nikon" / "data").is_dir():
    pytest.skip(f"the project's golden files are not here ({TESTS})", allow_module_level=True)


@pytest.fixture(autouse=True)
def golden_environment(monkeypatch):
    """The settings of the golden files: the zone UTC, the default schema host
    and code page, and registry files that hold nothing."""
    monkeypatch.setenv("TZ", "UTC0")
    for name in ("RAWBRIDGE_SCHEMA_HOST", "RAWBRIDGE_CODEPAGE"):
        monkeypatch.delenv(name, raising=False)
    monkeypatch.setenv("RAWBRIDGE_USER_REGISTRY", os.devnull)
    monkeypatch.setenv("RAWBRIDGE_MACHINE_REGISTRY", os.devnull)
    tzset = getattr(time, "tzset", lambda: None)  # Windows has none; the system's zone counts
    tzset()
    yield
    monkeypatch.undo()
    tzset()


# input, output name, keyword arguments of convert, expected file
GOLDEN = [
    ("nikon/data/stakeout.raw", "job.dc", {}, "nikon/data/stakeout.dc"),
    ("nikon/data/kel/gons.raw", "job.kel", {}, "nikon/data/kel/gons.kel"),
    ("nikon/data/kel/gons.raw", "job.out", {"format": "kel"}, "nikon/data/kel/gons.kel"),
    ("fieldledger/data/atmosphere.raw", "job.xml", {}, "fieldledger/data/atmosphere.1130.xml"),
    ("fieldledger/data/atmosphere.raw", "job.XML", {"version": 1100},
     "fieldledger/data/atmosphere.1100.xml"),
    ("upload/data/mixed_names.dc", "job.txt", {}, "upload/data/mixed_names.keep.txt"),
    ("upload/data/mixed_names.dc", "job.txt", {"answer": "renumber"},
     "upload/data/mixed_names.renumber.txt"),
    ("upload/data/numbers.dc", "job.pts", {"format": "upload"}, "upload/data/numbers.txt"),
]


@pytest.mark.parametrize("source, output, options, expected", GOLDEN,
                         ids=[f"{g[1]}-{g[2]}" for g in GOLDEN])
def test_convert_writes_the_golden_bytes(tmp_path, source, output, options, expected):
    rawbridge.convert(TESTS / source, tmp_path / output, **options)
    assert (tmp_path / output).read_bytes() == (TESTS / expected).read_bytes()


# The function of each conversion, and what convert picks for its extension.
FUNCTIONS = [
    (rawbridge.to_dc, "nikon/data/stakeout.raw", "job.dc", {}),
    (rawbridge.to_kel, "nikon/data/kel/gons.raw", "job.kel", {}),
    (rawbridge.to_fieldledger, "fieldledger/data/atmosphere.raw", "job.xml", {"version": 1100}),
    (rawbridge.to_upload, "upload/data/mixed_names.dc", "job.txt", {"answer": "renumber"}),
    (rawbridge.to_csv, "nikon/data/stakeout.raw", "job.csv", {}),
    (rawbridge.to_dxf, "nikon/data/stakeout.raw", "job.dxf", {}),
]


def converted(function, tmp_path, source, output, options, folder):
    target = tmp_path / folder / output
    target.parent.mkdir()
    try:
        function(TESTS / source, target, **options)
    except rawbridge.ConversionError as error:
        if str(error).startswith("unknown format"):
            pytest.skip(f"this library has no {output} format: {error}")
        raise
    return target.read_bytes()


@pytest.mark.parametrize("function, source, output, options", FUNCTIONS,
                         ids=[f[0].__name__ for f in FUNCTIONS])
def test_each_function_writes_what_convert_writes(tmp_path, function, source, output, options):
    by_function = converted(function, tmp_path, source, output, options, "function")
    by_convert = converted(rawbridge.convert, tmp_path, source, output, options, "convert")
    assert by_function, "empty output"
    assert by_function == by_convert


def test_a_missing_input_raises_the_library_reason(tmp_path):
    # A name outside ASCII comes back in the reason as it was given.
    missing = tmp_path / "nö-such-job.raw"
    for output, function in (("job.dc", "NikonToDCFile"), ("job.txt", "DCFileToNikon"),
                             ("job.csv", "RawbridgeConvert")):
        with pytest.raises(rawbridge.ConversionError) as caught:
            rawbridge.convert(missing, tmp_path / output)
        if str(caught.value).startswith("unknown format"):
            continue
        assert str(caught.value) == f"cannot open input file '{missing}': No such file or directory"
        assert (caught.value.function, caught.value.result) == (function, 0)
        assert not (tmp_path / output).exists()


def test_a_dc_file_without_points_is_result_2(tmp_path):
    with pytest.raises(rawbridge.ConversionError) as caught:
        rawbridge.to_upload(TESTS / "upload/data/no_usable_point.dc", tmp_path / "job.txt")
    assert (caught.value.function, caught.value.result, str(caught.value)) == (
        "DCFileToNikon", 2, "no usable point in the DC file")


@pytest.mark.parametrize("call, error", [
    (lambda out: rawbridge.convert("job.raw", out / "job.raw"), ValueError),  # no format
    (lambda out: rawbridge.convert("job.raw", ""), ValueError),  # would ask for a name
    (lambda out: rawbridge.to_dc("job.raw", ""), ValueError),
    (lambda out: rawbridge.convert("job.raw", out / "job.dc", version=1100), TypeError),
    (lambda out: rawbridge.convert("job.raw", out / "job.kel", answer="keep"), TypeError),
    (lambda out: rawbridge.to_upload("job.dc", out / "job.txt", answer="ask"), ValueError),
])
def test_calls_that_cannot_be_right_are_refused_before_the_library(tmp_path, call, error):
    with pytest.raises(error):
        call(tmp_path)
    assert list(tmp_path.iterdir()) == []


def test_an_unknown_format_is_named_by_the_library(tmp_path):
    with pytest.raises(rawbridge.ConversionError) as caught:
        rawbridge.convert(TESTS / "nikon/data/stakeout.raw", tmp_path / "job.x", format="nope")
    assert str(caught.value).startswith("unknown format 'nope'")


def test_library_version_is_the_package_version():
    version = rawbridge.library_version()
    assert [part.isdigit() for part in version.split(".")] == [True, True, True]
    assert version == rawbridge.__version__


def test_the_library_is_the_copy_the_variable_or_the_system(tmp_path):
    copy = tmp_path / _library.LIBRARY_FILE
    named = {"RAWBRIDGE_LIBRARY": "/opt/lib/librawbridge.so.0"}
    assert _library.find_library(tmp_path, named) == named["RAWBRIDGE_LIBRARY"]
    assert _library.find_library(tmp_path, {}) == _library.LIBRARY_FILE
    copy.write_bytes(b"")
    assert _library.find_library(tmp_path, named) == str(copy)
    # The one loaded: the package's copy when it has one.
    package_copy = Path(rawbridge.__file__).with_name(_library.LIBRARY_FILE)
    expected = str(package_copy) if package_copy.is_file() else os.environ.get(
        "RAWBRIDGE_LIBRARY") or _library.LIBRARY_FILE
    assert rawbridge.library_path() == expected
