#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The folders are layers: app/ may include gui/ and core/, gui/ may include
core/, core/ includes only core/. Between the folders of one layer the include
graph has no cycle. Argument: the project root. Prints each fault, exits 1 on any."""
import os
import re
import sys

root = sys.argv[1]
rank = {'core': 0, 'gui': 1, 'app': 2}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
edges = {}
faults = []
for layer in rank:
    for dirpath, _, names in os.walk(os.path.join(root, layer)):
        for name in names:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            folder = os.path.dirname(rel)
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for target in include.findall(text):
                top = target.split('/')[0]
                if top not in rank:
                    if '/' not in target and not os.path.exists(os.path.join(dirpath, target)):
                        faults.append(f'{rel}: include "{target}" does not name its layer')
                    continue
                if rank[top] > rank[layer]:
                    faults.append(f'{rel}: includes "{target}", a layer above {layer}/')
                target_folder = os.path.dirname(target)
                if target_folder != folder:
                    edges.setdefault(folder, set()).add(target_folder)

# A cycle between folders: depth-first search with colours.
state = {}
def visit(node, trail):
    state[node] = 1
    for nxt in sorted(edges.get(node, ())):
        if state.get(nxt) == 1:
            faults.append('include cycle: ' + ' -> '.join(trail[trail.index(nxt):] + [nxt]) if nxt in trail else nxt)
        elif nxt not in state:
            visit(nxt, trail + [nxt])
    state[node] = 2
for node in sorted(edges):
    if node not in state:
        visit(node, [node])

for fault in faults:
    print(fault)
print(f'{len(edges)} folders checked, {len(faults)} faults')
sys.exit(1 if faults else 0)
