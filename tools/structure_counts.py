#!/usr/bin/env python3
"""Counts what the layering of src/ looks like, so that a change to the
structure can say what it changed.

Printed, one figure a line:
  libraries          the folders of src/ that are libraries
  depth              the longest chain of libraries in the include graph
  interfaces         classes with a pure virtual function (service interfaces;
                     not the layer contexts, which are abstract so that only
                     a complete context is ever made)
  upward             of those, the ones some library implements that the
                     declaring library cannot see (does not include, directly
                     or through others): a lower layer calling up
  contexts           the inheritances between layer contexts
  context-only       of those, the ones whose library includes nothing of the
                     base's library but its context.h: the inheritance is then
                     the only thing that ties the two libraries
  hand announcements statements that announce by hand what the tables
                     announce themselves once their writes are settled
                     (doc_announce( naming change_content, change_flag,
                     change_marks, change_levels, change_items,
                     change_layout, change_drawing or the old
                     change_modified), each kind counted, and the folders
                     they stand in; then the other announcements by kind
                     (what no table holds: undo, history, tools, ...)
  hand marks         the document marked changed by hand, not by its tables:
                     calls of file_set_document_changed( and
                     file_mark_document_changed(, and the folders they stand in
  hand repaints      the view repainted by hand: calls of view_invalidate(,
                     view_invalidate_rect( and view_redraw_marked(, and the
                     view window's own invalidate( and invalidate_rect( in
                     the view's sources, and the folders they stand in; not
                     the repaint that follows the tables
                     (view/view_redraw.cpp) nor the window's implementation
                     of them (view/view_widget.cpp)
  null-checks        tests of a service slot for null (`if (p.services.x)`,
                     `services.x == nullptr`, ...), also through a local copy
                     (`X* v = p.services.x;` then `if (v)`, `v &&`, `!v`, ...)
  long functions     function bodies over 60 lines, from the line that names the
                     function to its closing brace (definitions at the left
                     margin or one indent in, as the code is laid out), and the
                     five longest with their lengths
  files over 400     source files (.h, .cpp) over 400 lines, and over 600 lines

Usage: tools/structure_counts.py [SOURCE-ROOT]   (default: src/ of this checkout)
"""
import os
import re
import sys
from collections import defaultdict

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
root = os.path.normpath(root)

libraries = sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))
files = {}  # path relative to root -> text
for lib in libraries:
    for dirpath, _, names in os.walk(os.path.join(root, lib)):
        for n in names:
            if n.endswith((".h", ".cpp")):
                p = os.path.join(dirpath, n)
                with open(p, encoding="utf-8", errors="replace") as f:
                    files[os.path.relpath(p, root)] = f.read()


def lib_of(path):
    return path.split(os.sep)[0]


# String and character literals and line comments, which braces inside do
# not open or close anything.
literal_re = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|//.*')

include_re = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/([^"]+)"', re.M)

# The include graph between libraries, and which headers of another library a
# library includes.
uses = defaultdict(set)
headers_used = defaultdict(lambda: defaultdict(set))
for path, text in files.items():
    lib = lib_of(path)
    for m in include_re.finditer(text):
        other, header = m.group(1), m.group(2)
        if other != lib and other in libraries:
            uses[lib].add(other)
            headers_used[lib][other].add(header)


def closure(lib):
    seen, todo = set(), [lib]
    while todo:
        for d in uses[todo.pop()]:
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


sees = {lib: closure(lib) for lib in libraries}

depth_memo = {}


def depth(lib, stack=()):
    if lib in depth_memo:
        return depth_memo[lib]
    if lib in stack:  # a cycle: counted once
        return 0
    d = 1 + max((depth(u, stack + (lib,)) for u in uses[lib]), default=0)
    depth_memo[lib] = d
    return d


# Interfaces: classes with a pure virtual member, by the library declaring them.
class_re = re.compile(r'\b(?:class|struct)\s+([A-Z]\w*)(?:\s+final)?\s*(?::\s*([^{;]*))?\{', re.M)
interfaces = {}
implementers = defaultdict(set)
for path, text in files.items():
    if not path.endswith(".h"):
        continue
    for m in class_re.finditer(text):
        name = m.group(1)
        # The body up to the matching brace.
        i, level = m.end(), 1
        while i < len(text) and level:
            level += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        body = text[m.end():i]
        if re.search(r'\)\s*(const\s*)?(noexcept\s*)?=\s*0\s*;', body) and not name.endswith("Context"):
            interfaces[name] = lib_of(path)
for path, text in files.items():
    for m in class_re.finditer(text):
        bases = m.group(2) or ""
        for b in re.findall(r'(?:public|protected|private)?\s*(?:virtual\s+)?([A-Z]\w*)', bases):
            implementers[b].add(lib_of(path))

upward = sorted(n for n, lib in interfaces.items()
                if any(impl != lib and impl not in sees[lib] for impl in implementers.get(n, ())))

# Context inheritances.
context_re = re.compile(r'struct\s+(\w+Context)\s*:\s*([^{]*)\{')
context_lib = {}
inherits = []
for path, text in files.items():
    if os.path.basename(path) != "context.h":
        continue
    for m in context_re.finditer(text):
        context_lib[m.group(1)] = lib_of(path)
        for base in re.findall(r'(\w+Context)\b', m.group(2)):
            inherits.append((lib_of(path), base))
context_only = []
for lib, base in inherits:
    base_lib = context_lib.get(base)
    if base_lib is None or base_lib == lib:
        continue
    if headers_used[lib][base_lib] <= {"context.h"}:
        context_only.append(f"{lib} -> {base_lib}")


def calls(*names, skip=(), only=None, qualified=False):
    """Calls of the functions, not their definitions nor comments; in the
    files of `only` (path prefixes) when given, never in those of `skip`.
    qualified: the name called on an object (w->name( or w.name()."""
    places, folders = 0, set()
    for name in names:
        call = re.compile((r'(?:->|\.)' if qualified else r'\b') + name + r'\s*\(')
        definition = re.compile(r'^\s*(?:virtual\s+)?(?:void|bool|int)\s+(?:\w+::)?' + name + r'\s*\(')
        for path, text in files.items():
            if any(path.startswith(s) for s in skip) or (only and not any(path.startswith(o) for o in only)):
                continue
            for line in text.splitlines():
                if call.search(line) and not definition.search(line) and not line.lstrip().startswith("//"):
                    places += 1
                    folders.add(lib_of(path))
    return places, folders


# doc_announce( statements, by the kinds they name: those the tables
# announce once their writes are settled, and the others.
announce_re = re.compile(r'\bdoc_announce\s*\(([^;]*?)\)\s*;', re.S)
table_kinds = ["content", "flag", "marks", "levels", "items", "layout", "drawing", "modified"]
hand_by_kind = defaultdict(int)
other_by_kind = defaultdict(int)
hand_statements, hand_folders = 0, set()
for path, text in files.items():
    if path == os.path.join("store", "notifier.cpp"):
        continue  # the definition
    for m in announce_re.finditer(text):
        kinds = re.findall(r'\bchange_(\w+)\b', m.group(1))
        hand = [k for k in kinds if k in table_kinds]
        for k in hand:
            hand_by_kind[k] += 1
        for k in kinds:
            if k not in table_kinds:
                other_by_kind[k] += 1
        if hand:
            hand_statements += 1
            hand_folders.add(lib_of(path))


null_check = re.compile(
    r'services\.\w+\s*(?:\)|&&|\|\||[!=]=\s*nullptr)'      # if (p.services.x) / x && / x == nullptr
    r'|!\s*\w+\.services\.\w+\b'                           # !p.services.x
    r'|=\s*\w+\.services\.\w+\s*\)')                       # if (X* v = p.services.x)
# A slot copied into a local pointer and that pointer tested for null in the
# lines that follow (within the same function, as far as 40 lines reach).
local_copy = re.compile(r'\b\w+\s*\*\s*(\w+)\s*=\s*\w+(?:\.|->)services\.\w+\s*;')


def local_null_checks(text):
    count = 0
    lines = text.split("\n")
    for i, line in enumerate(lines):
        m = local_copy.search(line)
        if not m:
            continue
        v = re.escape(m.group(1))
        test = re.compile(r'(?:if\s*\(\s*!?\s*' + v + r'\s*\)|!\s*' + v + r'\b(?!\s*->)|\b' + v + r'\s*(?:&&|\|\||\?)'
                          r'|(?:&&|\|\|)\s*' + v + r'\b(?!\s*->)|\b' + v + r'\s*[!=]=\s*nullptr)')
        # The local lives to the end of the block it is declared in: the
        # lines that follow count until that block closes.
        depth = 0
        for later in lines[i + 1:i + 41]:
            if local_copy.search(later) and local_copy.search(later).group(1) == m.group(1):
                break
            code = literal_re.sub("", later)
            for ch in code:
                depth += {"{": 1, "}": -1}.get(ch, 0)
                if depth < 0:
                    break
            if depth < 0:
                # The closing line may still test it before the brace.
                count += len(test.findall(code[:code.rfind("}")]))
                break
            count += len(test.findall(later))
    return count


null_checks = sum(len(null_check.findall(text)) + local_null_checks(text) for text in files.values())


# Function definitions: a line at the left margin or one indent in that names
# something followed by "(", does not end a declaration, and opens a brace
# within the next lines; its length runs to the matching closing brace.
definition_re = re.compile(
    r'^(?:    )?(?!namespace\b|class\b|struct\b|enum\b|union\b|if\b|for\b|while\b|switch\b|return\b'
    r'|else\b|case\b|do\b|//|#|\s)[\w:<>,&*~ ]+?\b~?[\w:]+\s*\(.*$')
name_re = re.compile(r'^[^(]*?(~?\w[\w:]*)\s*\(')


def functions(path, text):
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        m = definition_re.match(lines[i])
        if m and not lines[i].rstrip().endswith(";"):
            j = i
            while j < min(i + 8, len(lines)) and "{" not in lines[j] and not lines[j].rstrip().endswith(";"):
                j += 1
            if j < min(i + 8, len(lines)) and "{" in lines[j]:
                level, k, opened = 0, j, False
                while k < len(lines):
                    s = literal_re.sub("", lines[k])
                    level += s.count("{") - s.count("}")
                    opened = opened or "{" in s
                    if opened and level <= 0:
                        break
                    k += 1
                yield name_re.match(lines[i]).group(1), i + 1, k - i + 1
                i = k + 1
                continue
        i += 1


long_functions = sorted(((n, name, f"{path}:{line}") for path, text in files.items()
                         for name, line, n in functions(path, text) if n > 60), reverse=True)
file_lines = {path: text.count("\n") + (0 if text.endswith("\n") else 1) for path, text in files.items()}
over_400 = sum(1 for n in file_lines.values() if n > 400)
over_600 = sum(1 for n in file_lines.values() if n > 600)

print(f"libraries        {len(libraries)}")
print(f"depth            {max(depth(lib) for lib in libraries)}")
print(f"interfaces       {len(interfaces)}")
print(f"upward           {len(upward)}")
print(f"contexts         {len(inherits)}")
print(f"context-only     {len(context_only)}  ({', '.join(context_only)})")
hm = calls("file_set_document_changed", "file_mark_document_changed")
follower = (os.path.join("view", "view_redraw.cpp"), os.path.join("view", "view_widget.cpp"))
hr = calls("view_invalidate", "view_invalidate_rect", "view_redraw_marked", skip=follower)
hw = calls("invalidate", "invalidate_rect", skip=follower, only=("view" + os.sep,), qualified=True)
repaint_folders = hr[1] | hw[1]
print(f"hand announcements {hand_statements} statements in {len(hand_folders)} folders ("
      + ", ".join(f"{k} {hand_by_kind[k]}" for k in table_kinds if hand_by_kind[k]) + ")")
print("other announcements " + ", ".join(f"{k} {n}" for k, n in sorted(other_by_kind.items())))
print(f"hand marks       {hm[0]} calls in {len(hm[1])} folders")
print(f"hand repaints    {hr[0] + hw[0]} calls in {len(repaint_folders)} folders ({hw[0]} of the view window's own)")
print(f"null-checks      {null_checks}")
print(f"long functions   {len(long_functions)} over 60 lines; longest: "
      + ", ".join(f"{name} {n} ({where})" for n, name, where in long_functions[:5]))
print(f"files over 400   {over_400} (over 600: {over_600})")
