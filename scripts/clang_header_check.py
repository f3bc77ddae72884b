#!/usr/bin/env python3
"""Parses every header of the layers with clang, once, without compiling.

    clang_header_check.py SOURCE_DIR BUILD_DIR

The test build uses GCC; the fuzz build uses clang, which refuses some code
GCC lets pass (an attribute where it does not apply, for one). One clang
parse of a unit that includes every header finds such a break in seconds,
where building the fuzz targets would cost a second full build. The flags are
those the build gives a game source, which sees every layer's headers.
Ends with 77 (skipped) when clang is not installed.
"""
import json
import os
import shlex
import shutil
import subprocess
import sys

LAYERS = ["platform", "kzlibrary", "common", "basketball", "qbl", "director2"]


def game_compile_flags(build_dir, source_dir):
    """The flags of a game source's compile, without compiler, output and dependency options."""
    with open(os.path.join(build_dir, "compile_commands.json")) as file:
        commands = json.load(file)
    # Any source of the common layer's library: in a batched build its
    # compiles name the batch files of the build tree, not the sources.
    for entry in commands:
        if "/kz_common.dir/" in entry["command"]:
            words = shlex.split(entry["command"])
            break
    else:
        sys.exit("no game source in compile_commands.json")
    while words and not words[0].startswith("-"):
        words.pop(0)  # the launcher and the compiler
    flags, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word in ("-c", "-MD", "-MMD") or word == entry["file"] or word.startswith("-fsanitize"):
            continue
        else:
            flags.append(word)
    return flags


def every_header(source_dir):
    headers = []
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(source_dir, layer)):
            headers += [os.path.relpath(os.path.join(folder, f), source_dir) for f in files if f.endswith(".h")]
    return sorted(headers)


def main():
    source_dir, build_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    clang = shutil.which("clang++")
    if not clang:
        print("clang++ is not installed: the headers are not checked")
        return 77
    unit = os.path.join(build_dir, "clang_header_check.cpp")
    headers = every_header(source_dir)
    with open(unit, "w") as file:
        file.writelines(f'#include "{header}"\n' for header in headers)
    # Warnings are the test build's business; only what clang refuses counts.
    command = [clang, "-fsyntax-only"] + game_compile_flags(build_dir, source_dir) + ["-Wno-everything", unit]
    result = subprocess.run(command)
    print(f"{len(headers)} headers parsed by clang: {'fine' if result.returncode == 0 else 'refused'}")
    return 0 if result.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
