#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when the quoted #include lines of the programs form a cycle between modules.

A module is a header and its source file (core/canvas.h and core/canvas.cpp): a.cpp
including b.h while b.cpp includes a.h is a cycle even though no header includes
itself. An include is looked up beside the including file, then from the program's
folder and its app/ folders, then in platform/include. Tests, benchmarks and tools are
left out: they sit on top of the engines and nothing includes them.
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SKIPPED = ("tests/", "bench/", "tools/")


def sources(root):
    listed = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], cwd=root, check=True,
                            capture_output=True, text=True).stdout.split()
    return [path for path in listed if not path.startswith(SKIPPED)]


def module(path):
    return os.path.splitext(path)[0]


def resolve(including, name, known):
    program = including.split("/")[0]
    folders = [os.path.dirname(including), program, program + "/app",
               program + "/app/session", program + "/app/dialogs", "platform/include"]
    for folder in folders:
        candidate = os.path.normpath(os.path.join(folder, name))
        if candidate in known:
            return candidate
    return None


def cycles(edges):
    """Strongly connected components of more than one module (Tarjan, iterative)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = 0
    for start in list(edges):
        if start in index:
            continue
        work = [(start, iter(edges.get(start, ())))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(edges.get(successor, ()))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    files = sources(root)
    known = set(files)
    edges = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8") as handle:
            text = handle.read()
        for name in INCLUDE.findall(text):
            target = resolve(path, name, known)
            if target and module(target) != module(path):
                edges.setdefault(module(path), set()).add(module(target))
    found = cycles(edges)
    for component in found:
        print("include cycle: " + " <-> ".join(component), file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
