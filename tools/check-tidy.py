#!/usr/bin/env python3
"""Runs clang-tidy (the root .clang-tidy) on every file of src/, tools/, tests/ and bench/
that a build compiles, several at once, and fails on any finding.

    tools/check-tidy.py BUILD_DIR

The build must be configured with CMAKE_EXPORT_COMPILE_COMMANDS (the project's CMake
does it) and built with Ninja. A file found clean is remembered with the hash of its
compile command, its text, the headers it includes (as Ninja recorded them) and the
.clang-tidy: it is checked again only when one of them changes. Without clang-tidy the
check is skipped (exit status 77). VARILEXE_JOBS sets how many run at once.
"""

import concurrent.futures
import functools
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

SKIPPED = 77
FOLDERS = ("src", "tools", "tests", "bench")
FINDING = re.compile(r": (warning|error): ")


def find_clang_tidy():
    found = shutil.which("clang-tidy")
    if found:
        return found
    versions = sorted(
        (int(name.rsplit("-", 1)[1]), str(Path(folder) / name))
        for folder in os.environ.get("PATH", "").split(os.pathsep)
        if os.path.isdir(folder)
        for name in os.listdir(folder)
        if re.fullmatch(r"clang-tidy-\d+", name)
    )
    return versions[-1][1] if versions else None


def header_dependencies(build):
    """Each object's headers, from Ninja's log of dependencies."""
    result = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True, text=True)
    deps, current = {}, None
    for line in result.stdout.splitlines():
        if line and not line[0].isspace():
            current = line.split(":", 1)[0]
            deps[current] = []
        elif line.strip() and current is not None:
            deps[current].append(line.strip())
    return deps


@functools.cache
def file_hash(path):
    try:
        return hashlib.sha256(Path(path).read_bytes()).digest()
    except OSError:
        return b"missing"


def object_of(entry):
    """The object file that the compile command writes (its -o)."""
    words = entry.get("arguments") or shlex.split(entry["command"])
    return words[words.index("-o") + 1] if "-o" in words[:-1] else None


def entry_key(entry, headers, settings):
    digest = hashlib.sha256(settings)
    digest.update(json.dumps(entry.get("arguments") or entry.get("command")).encode())
    digest.update(file_hash(entry["file"]))
    for header in sorted(headers):
        digest.update(header.encode())
        digest.update(file_hash(header if os.path.isabs(header) else os.path.join(entry["directory"], header)))
    return digest.hexdigest()


def tidy(clang_tidy, build, source):
    run = subprocess.run(
        [clang_tidy, "-p", str(build), "--quiet", "--extra-arg=-Wno-unknown-warning-option", source],
        capture_output=True,
        text=True,
    )
    findings = [line for line in (run.stdout + run.stderr).splitlines() if FINDING.search(line)]
    if run.returncode != 0 and not findings:
        findings = [f"{source}: clang-tidy failed ({run.returncode}): {run.stderr.strip()}"]
    return source, run.stdout if findings else "", findings


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-tidy.py BUILD_DIR")
    build = Path(sys.argv[1]).resolve()
    root = Path(__file__).resolve().parent.parent
    clang_tidy = find_clang_tidy()
    if not clang_tidy:
        print("skipped: clang-tidy is missing (tools/install-deps.sh --tests installs it)")
        return SKIPPED
    commands = build / "compile_commands.json"
    if not commands.exists():
        print(f"check-tidy: {commands} is missing (configure the build with CMake first)", file=sys.stderr)
        return 1
    entries = [
        e for e in json.loads(commands.read_text())
        if any(Path(e["file"]).resolve().is_relative_to(root / folder) for folder in FOLDERS)
    ]
    deps = header_dependencies(build)
    settings = (root / ".clang-tidy").read_bytes()
    cache_file = build / "clang-tidy-clean.json"
    try:
        clean = set(json.loads(cache_file.read_text()))
    except (OSError, ValueError):
        clean = set()

    keys, pending = {}, []
    for e in entries:
        if object_of(e) in deps:
            keys[e["file"]] = entry_key(e, deps[object_of(e)], settings)
        if keys.get(e["file"]) not in clean:
            pending.append(e["file"])
    jobs = int(os.environ.get("VARILEXE_JOBS") or os.cpu_count() or 1)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, output, findings in pool.map(lambda s: tidy(clang_tidy, build, s), pending):
            if findings:
                failed += 1
                print(output or "\n".join(findings), flush=True)
            elif source in keys:
                clean.add(keys[source])
    cache_file.write_text(json.dumps(sorted(clean & set(keys.values()))))
    if failed:
        print(f"check-tidy: findings in {failed} of {len(entries)} files (the root .clang-tidy)", file=sys.stderr)
        return 1
    print(f"check-tidy: {len(entries)} files, no finding ({len(entries) - len(pending)} unchanged since their last check)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
