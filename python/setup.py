"""Builds the rawbridge package.

The version is the project's, read from ../CMakeLists.txt. When a build of
the library is at hand, a copy of it goes into the package, which then loads
that copy: the build folder that RAWBRIDGE_BUILD_DIR names (it must hold the
library), else the project's build/ when it holds one. RAWBRIDGE_BUILD_DIR
set to an empty value makes a package without a copy, which loads the
library that RAWBRIDGE_LIBRARY names or the system's.
"""
import os
import re
import shutil
from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

HERE = Path(__file__).resolve().parent
PROJECT = HERE.parent
LIBRARY = "rawbridge.dll" if os.name == "nt" else "librawbridge.so.0"


def project_version() -> str:
    text = (PROJECT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(rawbridge\s+VERSION\s+([0-9]+\.[0-9]+\.[0-9]+)", text)
    if not match:
        raise SystemExit("setup.py: no project(rawbridge VERSION ...) in ../CMakeLists.txt")
    return match.group(1)


def built_library():
    """The library to copy into the package, or None."""
    named = os.environ.get("RAWBRIDGE_BUILD_DIR")
    if named == "":
        return None
    if named is not None:
        path = Path(named) / LIBRARY
        if not path.is_file():
            raise SystemExit(f"setup.py: RAWBRIDGE_BUILD_DIR={named} holds no {LIBRARY}")
        return path
    path = PROJECT / "build" / LIBRARY
    return path if path.is_file() else None


class BuildWithLibrary(build_py):
    """Copies the library (the file behind the SONAME link) into the package."""

    def run(self):
        super().run()
        library = built_library()
        target = Path(self.build_lib) / "rawbridge" / LIBRARY
        if library is not None:
            shutil.copyfile(library, target)
            self.announce(f"copied {library} to {target}", level=2)
        elif target.exists():
            target.unlink()  # the copy of an earlier build in the same folder


class LibraryDistribution(Distribution):
    """With a copy of the library the wheel is for this platform only."""

    def has_ext_modules(self):
        return built_library() is not None


setup(
    version=project_version(),
    cmdclass={"build_py": BuildWithLibrary},
    distclass=LibraryDistribution,
)
