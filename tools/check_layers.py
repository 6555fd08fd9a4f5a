#!/usr/bin/env python3
"""Checks every #include under src/ against the layer table below.

A file may include headers of its own folder's layer and of the layers that
table lets it reach; nothing else. The core (base, assets, the platform
interfaces and fakes, the runtime and the forms) also includes no
operating-system or toolkit header. The build enforces the same layers (each
target reaches only the headers of the targets it links, see
src/CMakeLists.txt); this check names the file and line when one is crossed.

    tools/check_layers.py            check, print "layers: ok" or each fault
    tools/check_layers.py --table    print the table
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"

FEATURES = ["macro", "stopwatch", "notepad", "pcinfo", "reference"]
CORE_DEPS = ["base", "platform/api"]

# Folder (under src/) -> folders whose headers it may include, its own first.
LAYERS = {
    "base": ["base"],
    "assets": ["assets"],
    "platform/api": ["platform/api", "base"],
    "platform/fake": ["platform/fake", *CORE_DEPS],
    "platform/posix": ["platform/posix", *CORE_DEPS],
    "platform/x11": ["platform/x11", *CORE_DEPS],
    "platform/win32": ["platform/win32", *CORE_DEPS],
    "runtime": ["runtime", *CORE_DEPS],
    **{f"forms/{f}": [f"forms/{f}", "runtime", *CORE_DEPS] for f in FEATURES},
    "forms/reference": ["forms/reference", "runtime", "assets", *CORE_DEPS],
    "forms/menu": ["forms/menu", *(f"forms/{f}" for f in FEATURES), "runtime", "assets", *CORE_DEPS],
    "ui/qt": ["ui/qt", "forms", "runtime", "assets", "platform/api", "platform/x11", "base"],
    "ui/win32": ["ui/win32", "forms", "runtime", "assets", "platform/api", "platform/win32", "base"],
    "app": ["app", "ui", "forms", "runtime", "assets", "platform", "base"],
}
CORE = ["base", "assets", "platform/api", "platform/fake", "runtime", "forms"]
SYSTEM = re.compile(
    r"(windows\.h|winsock|ws2|iphlpapi|shellapi|X11/|Q[A-Za-z]+|qt|unistd\.h|sys/|netinet/|arpa/"
    r"|ifaddrs\.h|fcntl\.h|dirent\.h|pwd\.h)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def layer_of(rel):
    best = None
    for folder in LAYERS:
        if under(rel, folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main():
    if "--table" in sys.argv:
        for folder, allowed in LAYERS.items():
            print(f"{folder:16} -> {', '.join(allowed[1:]) or '(nothing)'}")
        return 0
    faults = []
    files = includes = 0
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".in") or not path.is_file():
            continue
        rel_file = path.relative_to(SRC).as_posix()
        layer = layer_of(rel_file)
        if layer is None:
            faults.append(f"src/{rel_file}: in no layer of tools/check_layers.py")
            continue
        files += 1
        core = any(under(rel_file, c) for c in CORE)
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            includes += 1
            quote, target = m.groups()
            where = f"src/{rel_file}:{n}: {line.strip()}"
            if core and SYSTEM.match(target):
                faults.append(f"{where}  (a platform header in the core)")
            if quote != '"' or "/" not in target:
                continue
            if not any(under(target, a) for a in LAYERS[layer]):
                faults.append(f"{where}  ({layer} may include only {', '.join(LAYERS[layer])})")
    for f in faults:
        print(f)
    if faults:
        print(f"layers: {len(faults)} fault(s)")
        return 1
    print(f"layers: ok ({files} files, {includes} includes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
