#!/usr/bin/env python3
"""Holds the map of the code (docs/ARCHITECTURE.md) against the build: usage check-map.py LINK_MAP SOURCE_ROOT.

LINK_MAP is the build's link-map.txt (cmake/QelLinkMap.cmake): each library and program of ours, the
folders its sources lie in and what it links directly. The map's library table must name every one of
them, each with exactly the libraries of ours it links and with places (folders, or files whose folder
counts) that hold every folder of its sources and none that holds none of them; the map's tree of
layers must name every source folder. What the table says of outside libraries (SDL, zlib, FFmpeg, ...)
is prose and not checked.
"""
import pathlib
import re
import sys


def read_link_map(path):
    targets = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.strip():
            continue
        name, folders, links = (line.split("\t") + ["", ""])[:3]
        targets[name] = (set(folders.split()), set(links.split()))
    return targets


def read_table(text):
    """The rows of the table headed "| library | folder | links |": name -> (folder cell, links cell)."""
    rows = {}
    in_table = False
    for line in text.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")] if line.startswith("|") else None
        if cells and cells[:3] == ["library", "folder", "links"]:
            in_table = True
            continue
        if not in_table:
            continue
        if not cells:
            break
        if set(cells[0]) <= set("-: "):
            continue
        name = re.fullmatch(r"`([^`]+)`", cells[0])
        if name:
            rows[name.group(1)] = (cells[1], cells[2] if len(cells) > 2 else "")
    return rows


def holds(place, folder):
    """Whether the folder is the place or lies under it."""
    return folder == place or folder.startswith(place + "/")


def source_folders(root):
    """Every folder of ours that holds sources and that a newcomer must find on the map."""
    folders = set()
    for base in ["platform", "QelSDK/src", "game", "settings-tool", "tools/fixture-content"]:
        for source in (root / base).rglob("*.cpp"):
            folders.add(source.parent.relative_to(root).as_posix())
    return folders


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    targets = read_link_map(sys.argv[1])
    root = pathlib.Path(sys.argv[2])
    text = (root / "docs" / "ARCHITECTURE.md").read_text()
    rows = read_table(text)
    faults = []
    for name, (folders, links) in sorted(targets.items()):
        if name not in rows:
            faults.append(f"{name} ({' '.join(sorted(folders))}) has no row in the library table")
            continue
        folder_cell, links_cell = rows[name]
        named = set(re.findall(r"`([^`]+)`", links_cell)) & set(targets)
        ours = links & set(targets)
        if named != ours:
            faults.append(f"{name}: the table says it links {sorted(named)}, the build {sorted(ours)}")
        places = [place.rstrip("/") for place in re.findall(r"`([^`]+)`", folder_cell)]
        # A place that names a file stands for the file's folder.
        places = [place.rsplit("/", 1)[0] if re.search(r"\.[a-z]+$", place) else place for place in places]
        if places:
            unplaced = [f for f in folders if not any(holds(place, f) for place in places)]
            idle = [p for p in places if not any(holds(p, f) for f in folders)]
            if unplaced or idle:
                faults.append(f"{name}: the table puts it in {places}, its sources lie in {sorted(folders)}")
    for name in sorted(set(rows) - set(targets)):
        faults.append(f"the library table names {name}, which the build does not make")
    # The tree is the first block of the section on the layers.
    layers = text.split("## The layers", 1)[-1]
    tree = layers.split("```")[1] if layers.count("```") >= 2 else ""
    for folder in sorted(source_folders(root)):
        if not re.search(r"(^|[\s`])" + re.escape(folder) + r"/?([\s`]|$)", tree, re.M):
            faults.append(f"the tree of layers does not name {folder}/")
    for fault in faults:
        print(f"check-map: {fault}")
    if faults:
        sys.exit(1)
    print(f"check-map: {len(targets)} libraries and programs and {len(source_folders(root))} folders agree with the map")


if __name__ == "__main__":
    main()
