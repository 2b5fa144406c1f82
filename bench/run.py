"""Classifies every knowledge base of the DL'98 suite with the Release driver
and, where Debian's Konclude is installed, with Konclude on the same KB in
OWL functional syntax, interleaved in one run; prints one table."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

KONCLUDE_ARGS = ["-w", "1", "+=Konclude.Calculation.AdaptThreadPoolSizeProcessorCount=false"]


def timed(cmd, cwd, timeout):
    start = time.perf_counter()
    proc = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, errors="replace",
                          timeout=timeout)
    return time.perf_counter() - start, proc


def run_kerrow(kerrow, kb, timeout):
    with tempfile.TemporaryDirectory(prefix="kerrow-bench-") as work:
        with open(os.path.join(work, "kb.conf"), "w") as f:
            f.write(f"[Query]\nTBox = {kb}\n")
        try:
            secs, proc = timed([kerrow, "kb.conf"], work, timeout)
        except subprocess.TimeoutExpired:
            return {"error": f"timeout {timeout}s"}
        if proc.returncode != 0:
            return {"error": f"exit {proc.returncode}"}
        tax = open(os.path.join(work, "Taxonomy.log"), errors="replace").read()
        number = lambda pattern: int(m.group(1)) if (m := re.search(pattern, tax)) else 0
        cached = re.search(r"Besides that (\d+) successfull and (\d+) unsuccessfull", tax)
        return {"secs": secs,
                "concepts": number(r"Taxonomy consists of (\d+) entries"),
                "tests": number(r"Totally (\d+) subsumption tests"),
                "hits": int(cached.group(1)) + int(cached.group(2)) if cached else 0}


def run_konclude(konclude, ofn, timeout):
    with tempfile.TemporaryDirectory(prefix="konclude-bench-") as work:
        cmd = [konclude, "classification", "-i", ofn, "-o", os.path.join(work, "out.owl")] + KONCLUDE_ARGS
        try:
            secs, proc = timed(cmd, work, timeout)
        except subprocess.TimeoutExpired:
            return None
        if "{error}" in proc.stdout + proc.stderr:
            return None
        return secs


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kerrow", required=True)
    p.add_argument("--corpus", required=True)
    p.add_argument("--timeout", type=int, default=300)
    args = p.parse_args()
    suite = os.path.abspath(os.path.join(args.corpus, "dl98"))
    if not os.path.isdir(suite):
        sys.exit(f"bench: {suite} is absent")
    konclude = shutil.which("Konclude")
    names = sorted(f[:-5] for f in os.listdir(suite) if f.endswith(".lisp"))
    print(f"{'KB':<16}{'concepts':>9}{'Kerrow s':>10}{'sub tests':>10}{'cache hits':>11}"
          f"{'Konclude s':>11}{'ratio':>8}")
    total_ours = total_theirs = 0.0
    for name in names:
        ours = run_kerrow(args.kerrow, os.path.join(suite, name + ".lisp"), args.timeout)
        theirs = run_konclude(konclude, os.path.join(suite, name + ".ofn"), args.timeout) if konclude else None
        if "error" in ours:
            print(f"{name:<16}{'':>9}{ours['error']:>10}")
            continue
        ratio = f"{ours['secs'] / theirs:8.2f}" if theirs else f"{'-':>8}"
        their_text = f"{theirs:11.3f}" if theirs else f"{'-':>11}"
        print(f"{name:<16}{ours['concepts']:>9}{ours['secs']:>10.3f}{ours['tests']:>10}"
              f"{ours['hits']:>11}{their_text}{ratio}")
        if theirs:
            total_ours += ours["secs"]
            total_theirs += theirs
    if total_theirs:
        print(f"{'total':<16}{'':>9}{total_ours:>10.3f}{'':>10}{'':>11}{total_theirs:11.3f}"
              f"{total_ours / total_theirs:8.2f}")
    elif not konclude:
        print("Konclude is not installed: no comparison (bench/run.sh installs it)")


if __name__ == "__main__":
    main()
