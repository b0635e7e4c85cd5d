#!/usr/bin/env python3
"""Checks the layering of src/ against the order in src/layers.txt.

Fails when
- a file under src/ includes "<folder>/..." of a folder that is not below its own in the
  order (an upward or sideways include: the folder graph must stay a line going down),
- an include names a folder that is not a layer, or a file that does not exist,
- a file outside a private folder (a line of src/layers.txt for a folder inside a layer)
  includes anything of it but its public header, or a file of another layer includes even
  that,
- a folder under src/ is not a layer, or a layer has no folder,
- the developer guide's layout table (doc/developing.md) does not list the layers, in the
  same order.

Usage: check_layers.py SOURCE_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TABLE_ROW = re.compile(r"^\|\s*`src/([a-z0-9_]+)/`\s*\|", re.MULTILINE)


def layer_lines(source: pathlib.Path) -> list[list[str]]:
    lines = (source / "src" / "layers.txt").read_text().splitlines()
    return [line.split() for line in lines if line and not line.startswith("#")]


def read_layers(source: pathlib.Path) -> list[str]:
    return [words[0] for words in layer_lines(source) if "/" not in words[0]]


def read_private(source: pathlib.Path) -> dict[str, str]:
    """Each private folder with its public header."""
    return {words[0]: words[1] for words in layer_lines(source) if "/" in words[0]}


def private_errors(source: pathlib.Path) -> list[str]:
    errors = []
    private = read_private(source)
    for path in sorted((source / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        own = path.relative_to(source / "src").as_posix()
        for target in INCLUDE.findall(path.read_text()):
            for folder, public in private.items():
                if not target.startswith(folder + "/") or own.startswith(folder + "/"):
                    continue
                where = f"{path.relative_to(source)}: #include \"{target}\""
                if target != f"{folder}/{public}":
                    errors.append(f"{where}: inside {folder}/, which is private to it")
                elif own.split("/")[0] != folder.split("/")[0]:
                    errors.append(f"{where}: {folder}/ is private to its layer")
    return errors


def include_errors(source: pathlib.Path, layers: list[str]) -> list[str]:
    rank = {name: i for i, name in enumerate(layers)}
    errors = []
    for path in sorted((source / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        own = path.relative_to(source / "src").parts[0]
        for target in INCLUDE.findall(path.read_text()):
            where = f"{path.relative_to(source)}: #include \"{target}\""
            folder = target.split("/")[0]
            if "/" not in target or folder not in rank:
                errors.append(f"{where}: not a file of a layer")
            elif not (source / "src" / target).is_file():
                errors.append(f"{where}: no such file")
            elif own in rank and rank[folder] > rank[own]:
                errors.append(f"{where}: goes up from {own} to {folder}")
    return errors


def folder_errors(source: pathlib.Path, layers: list[str]) -> list[str]:
    folders = {p.name for p in (source / "src").iterdir() if p.is_dir()}
    errors = [f"src/{f}/ is not listed in src/layers.txt" for f in sorted(folders - set(layers))]
    errors += [f"layer {l} has no folder src/{l}/" for l in layers if l not in folders]
    return errors


def guide_errors(source: pathlib.Path, layers: list[str]) -> list[str]:
    listed = TABLE_ROW.findall((source / "doc" / "developing.md").read_text())
    if listed != list(reversed(layers)):
        return [f"doc/developing.md: the layout table lists {listed}, top layer first; "
                f"src/layers.txt gives {list(reversed(layers))}"]
    return []


def main() -> int:
    source = pathlib.Path(sys.argv[1])
    layers = read_layers(source)
    errors = include_errors(source, layers) + private_errors(source) + \
        folder_errors(source, layers) + guide_errors(source, layers)
    for error in errors:
        print(error)
    print(f"{len(layers)} layers, {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
