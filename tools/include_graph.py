#!/usr/bin/env python3
"""Prints the include circles of game/ and the includes that go against its
folders' order.

A unit is a header with its source file (play/Grid.h and play/Grid.cpp are
the unit play/Grid). A circle is a set of units that reach each other through
their includes. Folders are layered: a folder may include itself and the
folders before it in LAYERS, never one after it.

Usage: tools/include_graph.py [GAME_FOLDER]   (default: game/ beside tools/)
Exit status 0 when there is nothing to report, 1 otherwise.
"""

import os
import re
import sys

LAYERS = ["rules", "play", "files", "replays", "screens", "program"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units_and_includes(game):
    edges = {}
    for folder, _, files in os.walk(game):
        for name in files:
            stem, extension = os.path.splitext(name)
            if extension not in (".h", ".cpp"):
                continue
            path = os.path.join(folder, name)
            unit = os.path.relpath(os.path.join(folder, stem), game)
            with open(path, encoding="utf-8") as source:
                included = INCLUDE.findall(source.read())
            targets = edges.setdefault(unit, set())
            for header in included:
                target = os.path.splitext(header)[0]
                if os.path.exists(os.path.join(game, header)) and target != unit:
                    targets.add(target)
    return edges


def circles(edges):
    """Strongly connected components of more than one unit (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(unit):
        index[unit] = low[unit] = counter[0]
        counter[0] += 1
        stack.append(unit)
        on_stack.add(unit)
        for target in sorted(edges.get(unit, ())):
            if target not in index:
                visit(target)
                low[unit] = min(low[unit], low[target])
            elif target in on_stack:
                low[unit] = min(low[unit], index[target])
        if low[unit] == index[unit]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == unit:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    return sorted(found)


def layer_of(unit):
    folder = unit.split("/")[0]
    return LAYERS.index(folder) if folder in LAYERS else None


def against_the_layers(edges):
    wrong = []
    for unit in sorted(edges):
        for target in sorted(edges[unit]):
            mine, theirs = layer_of(unit), layer_of(target)
            if mine is not None and theirs is not None and theirs > mine:
                wrong.append((unit, target))
    return wrong


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "game")
    edges = units_and_includes(game)
    found = circles(edges)
    wrong = against_the_layers(edges)
    print("Folder order: " + " <- ".join(LAYERS))
    print(f"Circles: {len(found)}")
    for component in found:
        print("  {" + ", ".join(component) + "}")
    print(f"Includes against the folder order: {len(wrong)}")
    for unit, target in wrong:
        print(f"  {unit} includes {target}")
    return 0 if not found and not wrong else 1


if __name__ == "__main__":
    sys.exit(main())
