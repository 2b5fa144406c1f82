"""The W3C OWL 2 conformance cases of the corpus (approved, DL, direct
semantics) through kerrow-owl: every reasoning test type of every case, once
per syntax the case comes in, against the expected answer. Imports resolve
through a catalog written from the manifest. Every run is made on one thread
and again on four (kerrow-owl -w), with the same expected answer. Cases that need constructs of
later work are listed in WAITING with the reason and print as waiting."""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kerrow_e2e import parse_args  # noqa: E402

SYNTAXES = ("ofn", "rdf", "owx")
# reasoning on the calling thread alone, and on four
THREADS = ("1", "4")
# seconds per run of kerrow-owl; sanitizer builds (ASAN_OPTIONS set by the test command) run slower
TIMEOUT = 60 * (5 if "ASAN_OPTIONS" in os.environ else 1)

# case id -> (issue, reason): visibly waiting, not run as a failure
WAITING = {
}

# (case id, syntax) -> what is wrong with that file of the case: kerrow-owl must
# refuse it as invalid input (exit status 2, naming the fault) rather than answer
BROKEN = {
    ("New-Feature-Rational-002", "rdf"): "broken rdf:List",
}


def kerrow_owl(args):
    return os.path.join(os.path.dirname(os.path.abspath(args.kerrow)), "kerrow-owl")


def write_catalog(work, w3c, imports):
    """A catalog for the manifest's IRI=path pairs, or None."""
    if imports == "-":
        return None
    entries = []
    for pair in imports.split():
        iri, path = pair.split("=", 1)
        entries.append(f'  <uri name="{iri}" uri="{os.path.abspath(os.path.join(w3c, path))}"/>')
    path = os.path.join(work, "catalog.xml")
    with open(path, "w") as f:
        f.write('<catalog xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog">\n')
        f.write("\n".join(entries) + "\n</catalog>\n")
    return path


def run(binary, argv, catalog, threads):
    cmd = [binary] + argv + ["--no-progress", "-w", threads]
    if catalog:
        cmd += ["--catalog", catalog]
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, f"no answer within {TIMEOUT}s"
    return p, p.stdout.strip()


def check(binary, w3c, work, case, test_type, ext, threads):
    folder = os.path.join(w3c, case["id"])
    premise = os.path.join(folder, f"premise.{ext}")
    conclusion = os.path.join(folder, f"conclusion.{ext}")
    catalog = write_catalog(work, w3c, case["imports"])
    broken = BROKEN.get((case["id"], ext))
    if broken is not None:
        p, _ = run(binary, ["consistency", premise], catalog, threads)
        if p is None or p.returncode != 2 or broken not in p.stderr:
            return f"want refusal naming {broken!r}, got " + (
                "no answer" if p is None else f"exit {p.returncode}: {p.stderr.strip()[:300]}")
        return ""
    if test_type in ("ConsistencyTest", "InconsistencyTest"):
        want = "consistent" if test_type == "ConsistencyTest" else "inconsistent"
        p, got = run(binary, ["consistency", premise], catalog, threads)
    else:
        if not os.path.exists(conclusion):
            return None
        want = "entailed" if test_type == "PositiveEntailmentTest" else "not entailed"
        p, got = run(binary, ["entails", premise, conclusion], catalog, threads)
    if p is None:
        return f"{got}"
    if p.returncode != 0 or got != want:
        return f"want {want!r}, got {got!r} (exit {p.returncode}) {p.stderr.strip()[:300]}"
    return ""


def main():
    args = parse_args()
    w3c = os.path.join(args.corpus, "w3c")
    manifest = os.path.join(w3c, "manifest.tsv")
    if not os.path.exists(manifest):
        print(f"SKIP: no W3C cases at {w3c}")
        return 0
    binary = kerrow_owl(args)
    with open(manifest) as f:
        header = f.readline().rstrip("\n").split("\t")
        cases = [dict(zip(header, line.rstrip("\n").split("\t"))) for line in f if line.strip()]
    if args.only:
        cases = [c for c in cases if c["id"] in args.only]

    runs = []
    for case in cases:
        for test_type in case["types"].split(","):
            if test_type not in ("ConsistencyTest", "InconsistencyTest",
                                 "PositiveEntailmentTest", "NegativeEntailmentTest"):
                continue
            for ext in SYNTAXES:
                if os.path.exists(os.path.join(w3c, case["id"], f"premise.{ext}")):
                    runs += [(case, test_type, ext, threads) for threads in THREADS]

    failures, waiting, passed, waiting_passed = [], [], 0, []
    with tempfile.TemporaryDirectory(prefix="kerrow-w3c-") as work:
        def one(item):
            case, test_type, ext, threads = item
            scratch = os.path.join(work, f"{case['id']}-{test_type}-{ext}-{threads}")
            os.makedirs(scratch, exist_ok=True)
            return item, check(binary, w3c, scratch, case, test_type, ext, threads)

        with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
            for (case, test_type, ext, threads), outcome in pool.map(one, runs):
                label = f"{case['id']} {test_type} {ext} -w {threads}"
                if outcome is None:
                    continue
                if case["id"] in WAITING:
                    if outcome == "":
                        waiting_passed.append(label)
                    else:
                        waiting.append(label)
                elif outcome == "":
                    passed += 1
                else:
                    failures.append(f"{label}: {outcome}")

    for case_id, (issue, reason) in sorted(WAITING.items()):
        print(f"WAITING (issue {issue}): {case_id}: {reason}")
    for label in waiting_passed:
        print(f"NOTE: waiting case passes now: {label}")
    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{passed} runs passed, {len(failures)} failed, {len(waiting)} waiting "
          f"({len(runs)} runs over {len(cases)} cases)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
