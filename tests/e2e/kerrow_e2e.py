"""Shared helpers of the end-to-end tests: run the driver on a knowledge base
and read the taxonomy it wrote back into the normal form of the corpus
(`SUB A B`, `EQUIV A B`, `UNSAT A` lines)."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

QUOTED = re.compile(r'"([^"]*)"')


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--kerrow", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--corpus", required=True)
    p.add_argument("only", nargs="*", help="restrict to these knowledge bases")
    return p.parse_args()


def run_driver(kerrow, kb_path, timeout=120, tuning=None, query=None):
    """Classifies kb_path in a scratch directory; returns (process, taxonomy text or None)."""
    with tempfile.TemporaryDirectory(prefix="kerrow-e2e-") as work:
        conf = os.path.join(work, "kb.conf")
        with open(conf, "w") as f:
            if tuning:
                f.write("[Tuning]\n")
                for k, v in tuning.items():
                    f.write(f"{k} = {v}\n")
            f.write("[Query]\n")
            f.write(f"TBox = {os.path.abspath(kb_path)}\n")
            for k, v in (query or {}).items():
                f.write(f"{k} = {v}\n")
        proc = subprocess.run([os.path.abspath(kerrow), conf], cwd=work, capture_output=True,
                              text=True, errors="replace", timeout=timeout)
        tax_path = os.path.join(work, "Taxonomy.log")
        taxonomy = None
        if os.path.exists(tax_path):
            with open(tax_path, errors="replace") as f:
                taxonomy = f.read()
        return proc, taxonomy


def parse_taxonomy(text):
    """Vertices of a printed taxonomy, TOP first and BOTTOM last:
    a list of (members, parents) with members[0] the sample."""
    vertices = []
    lines = text.splitlines()
    # the vertices follow the line that shows their format
    starts = [i for i, l in enumerate(lines) if l.startswith('"entry" {')]
    for line in lines[starts[0] + 1 if starts else 0:]:
        line = line.strip()
        if not (line.startswith('"') or line.startswith('("')):
            continue
        braces = line.find("{")
        if braces < 0:
            continue
        head, tail = line[:braces], line[braces:]
        members = QUOTED.findall(head)
        up = tail[:tail.find("}") + 1]
        parents = QUOTED.findall(up)
        vertices.append((members, parents))
    return vertices


def normal_form(vertices, ignore=frozenset()):
    """The corpus normal form of a taxonomy: each class named by its smallest
    member (TOP for the top class); names in `ignore` are left out."""
    if len(vertices) < 2:
        raise ValueError("taxonomy has fewer than two vertices")
    top, bottom = vertices[0], vertices[-1]
    top_name, bottom_name = top[0][0], bottom[0][0]
    class_name = {}
    lines = set()
    for i, (members, _) in enumerate(vertices):
        kept = [m for m in members if m not in ignore]
        if i == 0:
            class_name[members[0]] = "TOP"
            lines |= {f"EQUIV\tTOP\t{m}" for m in kept[1:]}
        elif i == len(vertices) - 1:
            lines |= {f"UNSAT\t{m}" for m in kept[1:]}
        elif kept:
            name = min(kept)
            class_name[members[0]] = name
            lines |= {f"EQUIV\t{name}\t{m}" for m in kept if m != name}
    for i, (members, parents) in enumerate(vertices[1:-1], start=1):
        if members[0] not in class_name:
            continue
        for p in parents:
            if p in class_name:
                lines.add(f"SUB\t{class_name[members[0]]}\t{class_name[p]}")
    return lines, (top_name, bottom_name)


def read_lines(path):
    with open(path) as f:
        return {l.rstrip("\n") for l in f if l.strip()}


def diff_report(got, want, limit=12):
    missing = sorted(want - got)
    extra = sorted(got - want)
    out = []
    if missing:
        out.append("  missing: " + "; ".join(missing[:limit]) + (" ..." if len(missing) > limit else ""))
    if extra:
        out.append("  unexpected: " + "; ".join(extra[:limit]) + (" ..." if len(extra) > limit else ""))
    return "\n".join(out)


def skip(message):
    print(f"SKIP: {message}")
    sys.exit(0)
