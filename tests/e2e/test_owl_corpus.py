"""Every ontology of the corpus's owl/ folder loaded and classified by
kerrow-owl and compared with owl/expected/NAME.tsv (a peer's classification).
Ontologies with constructs the reasoner cannot express yet run with
--lenient, for the reason given; where the skipped axioms change the answer,
or an ontology is too slow for this test today, it is listed as waiting, with
the reason, and printed. KERROW_CORPUS_ALL=1 runs the waiting ones too. Each
ontology is classified on one thread and on four (kerrow-owl -w): both
hierarchies must be the expected one, and the same where none is expected;
under the sanitizers the heaviest run on one thread only (printed)."""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kerrow_e2e import parse_args  # noqa: E402

# seconds per ontology; sanitizer builds (ASAN_OPTIONS set by the test command) run slower
TIMEOUT = 60 * (5 if "ASAN_OPTIONS" in os.environ else 1)

# classification on the calling thread alone, and on four
THREADS = ("1", "4")
# the ontologies that take most of this test's time: under the sanitizers
# (some ten times slower) they run on one thread only; the Release run and
# the ThreadSanitizer run of the DL'98 suite cover four threads
HEAVY = ("not-galen", "galen-simple", "lubm-university0")
SANITIZED = "ASAN_OPTIONS" in os.environ

# name -> why it runs with --lenient
LENIENT = {
    "btl2": "owl:topObjectProperty in property axioms (issue 14)",
    "conference": "xsd:date ranges: xsd:date is not in the OWL 2 datatype map",
    "family-owl11": "facet values written as plain strings and restrictions of restrictions (OWL 1.1 drafts, not OWL 2)",
    "owl2-primer": "a key (issue 14)",
    "sio": "xsd:duration: not in the OWL 2 datatype map",
}

# name -> (issue, reason): printed, not compared unless KERROW_CORPUS_ALL=1
WAITING = {
    "family-owl11": (13, "the skipped age ranges (OWL 1.1 draft facets with plain-string values) place Adult, "
                         "Child, Senior, Teen and Teenager under Person: the peer's answer is the right one"),
}


def kerrow_owl(args):
    return os.path.join(os.path.dirname(os.path.abspath(args.kerrow)), "kerrow-owl")


def classify(binary, path, lenient, out, threads):
    cmd = [binary, "classify", "--format", "tsv", "--no-progress", "-w", threads, "-o", out, path]
    if lenient:
        cmd.insert(2, "--lenient")
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return f"no answer within {TIMEOUT}s"
    if p.returncode != 0:
        return f"exit {p.returncode}: {p.stderr.strip()[:400]}"
    return None


def compare(out, expected):
    with open(out) as f:
        ours = set(f.read().splitlines())
    with open(expected) as f:
        theirs = set(f.read().splitlines())
    return difference(ours, theirs)


def difference(ours, theirs):
    missing = sorted(theirs - ours)
    extra = sorted(ours - theirs)
    if not missing and not extra:
        return None
    lines = [f"  missing: {line}" for line in missing[:10]] + [f"  extra:   {line}" for line in extra[:10]]
    return f"{len(missing)} lines missing, {len(extra)} extra\n" + "\n".join(lines)


def main():
    args = parse_args()
    folder = os.path.join(args.corpus, "owl")
    if not os.path.isdir(folder):
        print(f"SKIP: no OWL corpus at {folder}")
        return 0
    binary = kerrow_owl(args)
    run_all = os.environ.get("KERROW_CORPUS_ALL") == "1"
    names = sorted({os.path.splitext(f)[0]: f for f in os.listdir(folder)
                    if os.path.splitext(f)[1] in (".owl", ".ofn", ".owx")}.items())
    if args.only:
        names = [(n, f) for n, f in names if n in args.only]

    failures, passed = [], 0
    with tempfile.TemporaryDirectory(prefix="kerrow-owl-corpus-") as work:
        def one(item):
            name, file = item
            if name in WAITING and not run_all:
                return name, "waiting"
            expected = os.path.join(folder, "expected", name + ".tsv")
            answers = []
            counts = THREADS[:1] if SANITIZED and name in HEAVY else THREADS
            for threads in counts:
                out = os.path.join(work, f"{name}-w{threads}.tsv")
                problem = classify(binary, os.path.join(folder, file), name in LENIENT, out, threads)
                if problem is None and os.path.exists(expected):
                    problem = compare(out, expected)
                if problem is not None:
                    return name, f"-w {threads}: {problem}"
                with open(out) as f:
                    answers.append(set(f.read().splitlines()))
            # without an expected hierarchy the runs must still agree (missing: of one thread)
            problem = difference(answers[-1], answers[0])
            return name, None if problem is None else f"-w {counts[-1]} against -w 1: {problem}"

        with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 2)) as pool:
            for name, problem in pool.map(one, names):
                if problem == "waiting":
                    continue
                if problem is None:
                    passed += 1
                    note = "" if os.path.exists(os.path.join(folder, "expected", name + ".tsv")) else \
                        " (classified; no expected hierarchy to compare with)"
                    print(f"ok {name}{' --lenient: ' + LENIENT[name] if name in LENIENT else ''}{note}")
                elif name in WAITING:
                    print(f"still waiting {name}: {problem.splitlines()[0]}")
                else:
                    failures.append(f"{name}: {problem}")

    if SANITIZED:
        print(f"NOTE: under the sanitizers {', '.join(HEAVY)} run with -w 1 only")
    for name, (issue, reason) in sorted(WAITING.items()):
        print(f"WAITING (issue {issue}): {name}: {reason}")
    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{passed} ontologies agree, {len(failures)} disagree, {len(WAITING)} waiting")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
