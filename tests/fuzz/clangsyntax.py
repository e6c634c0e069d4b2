#!/usr/bin/env python3
"""Parses sources with clang, with the flags this build compiles them with.

The fuzz harnesses are built with clang, the ordinary build with gcc, so a
construct only gcc takes would break the fuzzing build without anyone
seeing it. This parses every source the harnesses compile (clang
-fsyntax-only, no code generated) and fails naming each source clang
refuses.

usage: clangsyntax.py CLANG COMPILE_COMMANDS SOURCE_LIST WORK_DIR

The build's precompiled headers are gcc's; clang cannot load them, so each
is made again for clang in WORK_DIR from the same header text and flags. A
source that does not take clang's header (its flags differ from the
header's) is parsed with the header read as text.
"""

import json
import os
import shlex
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# gcc's options that clang does not know, or that name gcc's own outputs.
DROPPED = {"-c", "-MD", "-Winvalid-pch"}
DROPPED_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}


def clang_args(command, clang):
    args = shlex.split(command)
    out, pch, skip = [clang], None, False
    for i, a in enumerate(args[1:], 1):
        if skip:
            skip = False
            continue
        if a in DROPPED_WITH_VALUE:
            skip = True
            continue
        if a in DROPPED:
            continue
        if a == "-include" and args[i + 1].endswith("cmake_pch.hxx"):
            pch = args[i + 1]
            skip = True
            continue
        out.append(a)
    return out, pch


def main():
    clang, commands_path, list_path, work = sys.argv[1:5]
    if not shutil.which(clang):
        print(f"clang++ is not installed ({clang}): the harnesses' sources "
              "cannot be checked; install Debian's package clang")
        return 1
    os.makedirs(work, exist_ok=True)
    with open(commands_path) as f:
        commands = {}
        for entry in json.load(f):
            commands.setdefault(os.path.realpath(entry["file"]), entry)
    with open(list_path) as f:
        sources = sorted({os.path.realpath(l.strip()) for l in f if l.strip()})

    jobs, missing = [], []
    for src in sources:
        entry = commands.get(src)
        if entry is None:
            missing.append(src)
            continue
        args, pch = clang_args(entry["command"], clang)
        # The source is the last argument; the flags come before it.
        jobs.append((src, args[:-1], pch, entry["directory"]))
    if missing:
        print("no compile command for:\n  " + "\n  ".join(missing))
        return 1

    # One clang header for each gcc header, made with the flags of its first
    # user; a copy of the text beside it (gcc's .gch is not beside the copy).
    headers = {}
    for src, flags, pch, directory in jobs:
        if pch and pch not in headers:
            n = len(headers)
            text = os.path.join(work, f"pch{n}.hxx")
            shutil.copyfile(pch, text)
            made = os.path.join(work, f"pch{n}.pch")
            r = subprocess.run(flags + ["-x", "c++-header", text, "-o", made],
                               cwd=directory, capture_output=True, text=True)
            headers[pch] = (text, made if r.returncode == 0 else None)

    def parse(job):
        src, flags, pch, directory = job
        base = flags + ["-fsyntax-only", "-Wno-unknown-warning-option", "-w"]
        if pch:
            text, made = headers[pch]
            if made:
                r = subprocess.run(base + ["-include-pch", made, src], cwd=directory,
                                   capture_output=True, text=True)
                if r.returncode == 0:
                    return src, r
            r = subprocess.run(base + ["-include", text, src], cwd=directory,
                               capture_output=True, text=True)
            return src, r
        return src, subprocess.run(base + [src], cwd=directory, capture_output=True, text=True)

    refused = []
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for src, r in pool.map(parse, jobs):
            if r.returncode != 0:
                refused.append(src)
                print(f"clang refuses {src}:\n{r.stderr}")
    print(f"{len(jobs) - len(refused)} of {len(jobs)} sources parse with clang")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
