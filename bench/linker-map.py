#!/usr/bin/env python3
"""The largest contributors to a program, from its GNU linker map (-Wl,-Map).

    linker-map.py MAP [COUNT]

Sums the bytes each input places in the program's sections (debugging and relocation sections
left out), by object file for the project's own libraries and by library for the toolchain's,
and prints the COUNT largest (default 10) with their share of the total, then each library's
total (the project's layers and the toolchain's libraries), so a library that comes back is
seen at once.
"""
import collections
import re
import sys

OWN_LIBRARY_PREFIX = "libtolv_"
PROGRAM_OBJECTS = "objects.a"  # the program's own sources and resources (CMake's name)
SKIPPED_SECTIONS = (".debug", ".stab", "/DISCARD/", ".reloc", ".note")
WITH_SIZE = re.compile(r"^ (?P<section>\.\S+|COMMON)?\s+0x(?P<address>[0-9a-f]+)\s+0x(?P<size>[0-9a-f]+)\s+(?P<input>\S.*)$")
NAME_ONLY = re.compile(r"^ (?P<section>\.\S+|COMMON)$")


def contributor(source):
    """'libtolv_app.a(X.cpp.obj)' -> 'tolv_app: X.cpp', '/usr/.../libstdc++.a(tree.o)' -> 'libstdc++'."""
    member = re.match(r"(?P<archive>.*?)\((?P<member>.*)\)$", source.strip())
    if not member:
        return source.strip().rsplit("/", 1)[-1]
    archive = member.group("archive").rsplit("/", 1)[-1]
    if archive == PROGRAM_OBJECTS:
        return "program: " + member.group("member").replace(".obj", "")
    if archive.startswith(OWN_LIBRARY_PREFIX):
        return archive[3:-2] + ": " + member.group("member").replace(".obj", "")
    return archive[:-2]


def sizes(map_path):
    totals = collections.Counter()
    in_memory_map = skipping = False
    pending = None  # a section name whose address and size follow on the next line
    for line in open(map_path, errors="replace"):
        line = line.rstrip("\n")
        if line.startswith("Linker script and memory map"):
            in_memory_map = True
            continue
        if not in_memory_map:
            continue
        if re.match(r"^\S", line):  # an output section
            skipping = line.split()[0].startswith(SKIPPED_SECTIONS)
            pending = None
            continue
        if skipping:
            continue
        named = NAME_ONLY.match(line)
        if named:
            pending = named.group("section")
            continue
        entry = WITH_SIZE.match(line)
        section = entry and (entry.group("section") or pending)
        pending = None
        if entry and section and int(entry.group("address"), 16) != 0:
            totals[contributor(entry.group("input"))] += int(entry.group("size"), 16)
    return totals


def main():
    map_path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    totals = sizes(map_path)
    everything = sum(totals.values()) or 1
    for name, size in totals.most_common(count):
        print(f"  {size / 1024:8.1f} KiB  {100.0 * size / everything:5.1f} %  {name}")
    libraries = collections.Counter()
    for name, size in totals.items():
        libraries[name.split(": ")[0]] += size
    print("  by library: " + ", ".join(f"{name} {size / 1024:.1f}" for name, size in libraries.most_common() if size >= 512) + " KiB")


if __name__ == "__main__":
    main()
