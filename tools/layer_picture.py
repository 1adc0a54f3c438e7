#!/usr/bin/env python3
"""Draws the layers of the code from the build's own dependency graph.

Configures the project in a scratch folder with CMake's --graphviz output, keeps the libraries of
src/ (one a folder: rv_NAME for src/platform/NAME, rv_game_NAME for src/NAME) and what links to
what between them, drops the links that follow from others, and writes the result into
docs/architecture.md between its "layers" markers: a Mermaid picture and the same layers as a
list, lowest first. With --check it only compares and fails when the file is out of date (a
test runs it so).

    tools/layer_picture.py [--check]
"""

import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs" / "architecture.md"
BEGIN = "<!-- layers:begin (tools/layer_picture.py writes this part) -->"
END = "<!-- layers:end -->"
# Libraries that only gather others: an edge to one stands for edges to all it gathers.
GATHERING = {"rv_platform", "rivulet_game"}


def read_graph(dot_text):
    names, edges = {}, set()
    for node, label in re.findall(r'^\s*"(node\d+)" \[ label = "([^"]+)"', dot_text, re.M):
        names[node] = label
    for a, b in re.findall(r'^\s*"(node\d+)" -> "(node\d+)"', dot_text, re.M):
        edges.add((names[a], names[b]))
    return edges


def folder_of(target):
    if target.startswith("rv_game_"):
        return "src/" + target[len("rv_game_"):]
    if target.startswith("rv_"):
        return "src/platform/" + target[len("rv_"):]
    return None


def library_graph(edges):
    """What each folder library links, directly, with the gathering libraries expanded."""
    links = {}
    for a, b in edges:
        links.setdefault(a, set()).add(b)

    def expand(target, seen=()):
        if target not in GATHERING:
            return {target}
        out = set()
        for t in links.get(target, ()):
            if t not in seen:
                out |= expand(t, seen + (target,))
        return out

    graph = {}
    for a, targets in links.items():
        if a in GATHERING or not folder_of(a):
            continue
        deps = set()
        for b in targets:
            deps |= expand(b)
        graph[a] = {d for d in deps if folder_of(d) and d != a}
    for deps in list(graph.values()):
        for d in deps:
            graph.setdefault(d, set())
    return graph


def reachable(graph, start):
    seen, todo = set(), list(graph[start])
    while todo:
        t = todo.pop()
        if t not in seen:
            seen.add(t)
            todo.extend(graph[t])
    return seen


def reduce(graph):
    """Keeps a -> b only when b cannot be reached through another of a's links."""
    out = {}
    for a, deps in graph.items():
        indirect = set()
        for d in deps:
            indirect |= reachable(graph, d)
        out[a] = deps - indirect
    return out


def layers(graph):
    """Each library's height: 0 for one that links none, else one more than its highest link."""
    height = {}

    def h(t):
        if t not in height:
            height[t] = 1 + max((h(d) for d in graph[t]), default=-1)
        return height[t]

    for t in graph:
        h(t)
    return height


def picture(graph):
    reduced = reduce(graph)
    height = layers(graph)
    lines = ["```mermaid", "graph BT"]
    for t in sorted(graph):
        lines.append(f'  {t}["{folder_of(t)}"]')
    for a in sorted(reduced):
        for b in sorted(reduced[a]):
            lines.append(f"  {a} --> {b}")
    lines.append("```")
    lines.append("")
    lines.append("The same, as layers from the bottom (a folder uses only folders of lower layers):")
    lines.append("")
    for level in range(max(height.values()) + 1):
        folders = sorted(folder_of(t) for t in graph if height[t] == level)
        lines.append(f"{level}. " + ", ".join(f"`{f}`" for f in folders))
    return "\n".join(lines)


def build_edges():
    with tempfile.TemporaryDirectory() as scratch:
        dot = pathlib.Path(scratch) / "graph" / "targets.dot"
        dot.parent.mkdir()
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(pathlib.Path(scratch) / "build"),
             "-DRIVULET_TESTS=OFF", "-DRIVULET_BENCH=OFF", f"--graphviz={dot}"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        return read_graph(dot.read_text())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when the file is out of date")
    args = parser.parse_args()
    text = DOC.read_text()
    if BEGIN not in text or END not in text:
        print(f"layer_picture: {DOC.relative_to(ROOT)} has no layers markers", file=sys.stderr)
        return 1
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    new = head + BEGIN + "\n" + picture(library_graph(build_edges())) + "\n" + END + tail
    if args.check:
        if new != text:
            print("layer_picture: docs/architecture.md does not show the build's layers; run "
                  "tools/layer_picture.py", file=sys.stderr)
            return 1
        return 0
    DOC.write_text(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
