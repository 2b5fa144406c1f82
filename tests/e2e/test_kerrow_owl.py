"""kerrow-owl's commands, options and exit statuses on small ontologies with
hand-worked answers, and the bundled example against its hand-worked
hierarchy."""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kerrow_e2e import parse_args  # noqa: E402

HEAD = "Prefix(:=<urn:t#>)\nPrefix(owl:=<http://www.w3.org/2002/07/owl#>)\nPrefix(xsd:=<http://www.w3.org/2001/XMLSchema#>)\n"

FILES = {
    # a Person with two kinds; ann is a Student, bob teaches her
    "people.ofn": HEAD + """Ontology(<urn:t:people>
SubClassOf(:Student :Person)
SubClassOf(:Teacher :Person)
EquivalentClasses(:Tutor ObjectIntersectionOf(:Person ObjectSomeValuesFrom(:teaches :Student)))
SubClassOf(:Ghost ObjectIntersectionOf(:Person ObjectComplementOf(:Person)))
ClassAssertion(:Student :ann)
ClassAssertion(:Teacher :bob)
ObjectPropertyAssertion(:teaches :bob :ann)
)
""",
    "inconsistent.ofn": HEAD + "Ontology(\nClassAssertion(owl:Nothing :x)\nSubClassOf(:A :B)\n)\n",
    "truncated.ofn": HEAD + "Ontology(<urn:t:broken>\nSubClassOf(:A\n",
    "notowl.txt": "Dear reader, this is a letter.\n",
    "imports.ofn": HEAD + "Ontology(<urn:t:importer>\nImport(<http://nowhere.example/missing>)\nSubClassOf(:A :B)\n)\n",
    "rule.ofn": HEAD + "Ontology(\nSubClassOf(:A :B)\nDLSafeRule(Body(ClassAtom(:A Variable(:x))) Head(ClassAtom(:D Variable(:x))))\nSubClassOf(:B :C)\n)\n",
    "premise.ofn": HEAD + "Ontology(\nSubClassOf(:A :B)\nSubClassOf(:B :C)\n)\n",
    "yes.ofn": HEAD + "Ontology(\nSubClassOf(:A :C)\nSubClassOf(:A :B)\n)\n",
    "no.ofn": HEAD + "Ontology(\nSubClassOf(:A :C)\nSubClassOf(:C :A)\n)\n",
    # 2^24 r-successors: one stands for all (only an at-most restriction that
    # the numbers contradict counts them); C allows three, so has no model;
    # B's boolean values are two at most, and data values are never guessed
    "many-five.ofn": HEAD + "Ontology(\nSubClassOf(:A ObjectMinCardinality(5 :r))\n)\n",
    "r-functional.ofn": HEAD + "Ontology(\nFunctionalObjectProperty(:r)\n)\n",
    "many.ofn": HEAD + """Ontology(
SubClassOf(:A ObjectMinCardinality(16777216 :r))
EquivalentClasses(:C ObjectIntersectionOf(:A ObjectMaxCardinality(3 :r)))
SubClassOf(:B DataMinCardinality(16777216 :d xsd:boolean))
)
""",
}

T = "urn:t#"


def pigeons_ofn(pigeons, holes):
    """P has PIGEONS r-successors in HOLES holes, at most one in each: unsatisfiable, and
    minutes of tableau work at 11 in 10"""
    hs = " ".join(f":H{i}" for i in range(holes))
    most = " ".join(f"ObjectMaxCardinality(1 :r :H{i})" for i in range(holes))
    return (HEAD + "Ontology(<urn:t:pigeons>\n"
            + f"EquivalentClasses(:P ObjectIntersectionOf(ObjectMinCardinality({pigeons} :r) "
            + f"ObjectAllValuesFrom(:r ObjectUnionOf({hs})) {most}))\n)\n")


FILES["pigeons.ofn"] = pigeons_ofn(11, 10)
def deep_definitions_ofn(n):
    """deep definitions and general axioms whose absorption unfolds them: seconds of
    preprocessing before the first test"""
    lines = [f"EquivalentClasses(:C{i} ObjectIntersectionOf(:C{i - 1} ObjectSomeValuesFrom(:r :C{i - 2}) "
             f"ObjectAllValuesFrom(:s :C{i // 2})))" for i in range(2, n)]
    lines += [f"SubClassOf(ObjectIntersectionOf(ObjectSomeValuesFrom(:s :C{i}) :C{i * 7 % n}) "
              f"ObjectSomeValuesFrom(:r :C{i * 13 % n}))" for i in range(0, n, 3)]
    return HEAD + "Ontology(<urn:t:deep>\n" + "\n".join(lines) + "\n)\n"


FILES["deep.ofn"] = deep_definitions_ofn(3000)
FILES["pigeons-unsat.ofn"] = HEAD + "Ontology(\nSubClassOf(:P owl:Nothing)\n)\n"
# Big needs 99000 distinct successors on each of four properties: some 500 MiB of graph
FILES["memory.ofn"] = (HEAD + "Ontology(<urn:t:memory>\nEquivalentClasses(:Big ObjectIntersectionOf("
                       + " ".join(f"ObjectMinCardinality(99000 :r{i}) ObjectMaxCardinality(99000 :r{i})"
                                  for i in range(4))
                       + "))\n)\n")


def main():
    args = parse_args()
    binary = os.path.join(os.path.dirname(os.path.abspath(args.kerrow)), "kerrow-owl")
    failures = []

    def run(*argv):
        p = subprocess.run([binary, "--no-progress", *argv], capture_output=True, text=True,
                           errors="replace", timeout=120)
        return p.returncode, p.stdout, p.stderr

    def expect(name, cond, detail=""):
        if not cond:
            failures.append(f"{name}: {detail}")

    with tempfile.TemporaryDirectory(prefix="kerrow-owl-cli-") as work:
        paths = {}
        for name, text in FILES.items():
            paths[name] = os.path.join(work, name)
            with open(paths[name], "w") as f:
                f.write(text)

        # the bundled example against its hand-worked hierarchy
        example = os.path.join(args.source, "examples", "university.owl")
        rc, out, err = run("classify", "--format", "tsv", example)
        with open(os.path.join(args.source, "examples", "university.hierarchy.tsv")) as f:
            expect("example", rc == 0 and out == f.read(), f"exit {rc}\n{out}{err}")

        # the written hierarchy reads back as an ontology with the same hierarchy
        written = os.path.join(work, "university-inferred.ofn")
        run("classify", "-o", written, example)
        rc, out, err = run("classify", "--format", "tsv", written)
        with open(os.path.join(args.source, "examples", "university.hierarchy.tsv")) as f:
            expect("hierarchy reads back", rc == 0 and out == f.read(), f"exit {rc}\n{out}{err}")

        # classify: the hierarchy as lines and as an ontology, -o complete
        rc, out, err = run("classify", "--format", "tsv", paths["people.ofn"])
        want = sorted([f"SUB\t{T}Person\thttp://www.w3.org/2002/07/owl#Thing", f"SUB\t{T}Student\t{T}Person",
                       f"SUB\t{T}Teacher\t{T}Person", f"SUB\t{T}Tutor\t{T}Person", f"UNSAT\t{T}Ghost"])
        expect("classify tsv", rc == 0 and out.splitlines() == want, f"exit {rc}\n{out}{err}")
        target = os.path.join(work, "out", "hierarchy.ofn")
        os.makedirs(os.path.dirname(target))
        rc, out, err = run("classify", "-o", target, paths["people.ofn"])
        text = open(target).read() if os.path.exists(target) else ""
        expect("classify -o", rc == 0 and out == "" and os.listdir(os.path.dirname(target)) == ["hierarchy.ofn"],
               f"exit {rc} {os.listdir(os.path.dirname(target))}")
        for line in ["Ontology(<urn:t:people-inferred>", f"SubClassOf(<{T}Student> <{T}Person>)",
                     f"EquivalentClasses(<{T}Ghost> owl:Nothing)", f"SubClassOf(<{T}Person> owl:Thing)"]:
            expect("classify ofn", line in text, f"no {line!r} in\n{text}")

        # -w N / --threads N: the same answers on any number of threads (0: every core)
        for flag, n in (("-w", "1"), ("-w", "4"), ("--threads", "2"), ("--threads", "0")):
            rc, out, err = run("classify", "--format", "tsv", flag, n, paths["people.ofn"])
            expect(f"classify {flag} {n}", rc == 0 and out.splitlines() == want, f"exit {rc}\n{out}{err}")
            rc, out, err = run("realise", "--format", "tsv", flag, n, paths["people.ofn"])
            expect(f"realise {flag} {n}", (rc, out) == (0, f"TYPE\t{T}ann\t{T}Student\nTYPE\t{T}bob\t{T}Teacher\n"
                                                            f"TYPE\t{T}bob\t{T}Tutor\n"), f"{rc} {out!r} {err!r}")
        rc, out, err = run("entails", "-w", "4", paths["premise.ofn"], paths["no.ofn"])
        expect("entails -w 4", (rc, out) == (0, "not entailed\n"), f"{rc} {out!r} {err!r}")
        for flag, text in (("-w", "-1"), ("-w", "x"), ("-w", "1.5"), ("-w", ""), ("--threads", "+2"),
                           ("--threads", "4097"), ("--threads", "99999999999"), ("-w", "2threads")):
            rc, out, err = run("classify", flag, text, paths["people.ofn"])
            expect(f"{flag} {text!r} refused", rc == 1 and out == "" and "needs a number of threads" in err
                   and "Usage:" in err, f"{rc} {err!r}")
        rc, _, err = run("classify", paths["people.ofn"], "-w")
        expect("-w without a value", rc == 1 and "-w needs a value" in err, f"{rc} {err!r}")

        # consistency, and inconsistency as an answer
        rc, out, _ = run("consistency", paths["people.ofn"])
        expect("consistent", (rc, out) == (0, "consistent\n"), f"{rc} {out!r}")
        rc, out, _ = run("consistency", paths["inconsistent.ofn"])
        expect("inconsistent", (rc, out) == (0, "inconsistent\n"), f"{rc} {out!r}")
        rc, out, _ = run("classify", "--format", "tsv", "--fail-on-inconsistent", paths["inconsistent.ofn"])
        expect("fail on inconsistent", (rc, out) == (5, "INCONSISTENT\n"), f"{rc} {out!r}")

        # satisfiability and realisation
        rc, out, _ = run("satisfiable", paths["people.ofn"], T + "Ghost", T + "Tutor")
        expect("satisfiable", (rc, out) == (0, f"{T}Ghost\tunsatisfiable\n{T}Tutor\tsatisfiable\n"), f"{rc} {out!r}")
        rc, out, _ = run("satisfiable", paths["many.ofn"], T + "A", T + "C")
        expect("many successors", (rc, out) == (0, f"{T}A\tsatisfiable\n{T}C\tunsatisfiable\n"), f"{rc} {out!r}")
        # the tests of these conclusions add A and an at-most restriction on r
        for conclusion, want in (("many-five.ofn", "entailed"), ("r-functional.ofn", "not entailed")):
            rc, out, err = run("entails", paths["many.ofn"], paths[conclusion])
            expect("many successors: " + conclusion, (rc, out) == (0, want + "\n"), f"{rc} {out!r} {err!r}")
        rc, out, err = run("satisfiable", paths["many.ofn"], T + "B")
        expect("many data values", rc == 2 and "at-least 16777216 urn:t#d" in err, f"{rc} {out!r} {err!r}")
        rc, out, _ = run("realise", "--format", "tsv", paths["people.ofn"])
        expect("realise", (rc, out) == (0, f"TYPE\t{T}ann\t{T}Student\nTYPE\t{T}bob\t{T}Teacher\n"
                                           f"TYPE\t{T}bob\t{T}Tutor\n"), f"{rc} {out!r}")

        # entailment; -v names the axiom that is not entailed
        rc, out, _ = run("entails", paths["premise.ofn"], paths["yes.ofn"])
        expect("entailed", (rc, out) == (0, "entailed\n"), f"{rc} {out!r}")
        rc, out, err = run("-v", "entails", paths["premise.ofn"], paths["no.ofn"])
        expect("not entailed", (rc, out) == (0, "not entailed\n") and "SubClassOf at" in err and ":6:" in err,
               f"{rc} {out!r} {err!r}")

        # what the reasoner cannot express: an error with its position, or counted with --lenient
        rc, out, err = run("classify", "--format", "tsv", paths["rule.ofn"])
        expect("strict", rc == 2 and "rule.ofn:6:1: DLSafeRule" in err, f"{rc} {err!r}")
        rc, out, err = run("classify", "--format", "tsv", "--lenient", paths["rule.ofn"])
        expect("lenient", rc == 0 and f"SUB\t{T}A\t{T}B" in out and "1 axioms skipped" in err, f"{rc} {out!r} {err!r}")

        # bad input and bad command lines
        rc, _, err = run("classify", paths["truncated.ofn"])
        expect("truncated", rc == 2 and "truncated.ofn:" in err, f"{rc} {err!r}")
        rc, _, err = run("classify", paths["notowl.txt"])
        expect("no syntax", rc == 2 and "notowl.txt" in err, f"{rc} {err!r}")
        rc, _, err = run("classify", os.path.join(work, "absent.ofn"))
        expect("absent", rc == 2 and "absent.ofn" in err, f"{rc} {err!r}")
        rc, _, err = run("consistency", paths["imports.ofn"])
        expect("missing import", rc == 2 and "<http://nowhere.example/missing>" in err, f"{rc} {err!r}")
        rc, out, err = run("consistency", "--ignore-missing-imports", paths["imports.ofn"])
        expect("ignored import", rc == 0 and out == "consistent\n" and "not found" in err, f"{rc} {out!r} {err!r}")
        for argv in (["classify"], ["frobnicate", paths["people.ofn"]], ["classify", "--format", "xml", "x"],
                     ["classify", "--timeout", "-1", "x"], ["entails", "x"], []):
            rc, _, err = run(*argv)
            expect(f"usage {argv}", rc == 1 and "Usage:" in err, f"{rc} {err!r}")
        # --timeout: seconds or milliseconds; the reasoning stops soon after, and -o writes nothing
        for text in ("0", "-1", "soon", "5min", "ms", "2 s"):
            rc, _, err = run("classify", "--timeout", text, paths["people.ofn"])
            expect(f"--timeout {text!r} refused", rc == 1 and "--timeout needs a positive time" in err, f"{rc} {err!r}")
        for text in ("30", "2.5", "30s", "30000ms"):
            rc, out, err = run("satisfiable", "--timeout", text, paths["people.ofn"], T + "Tutor")
            expect(f"--timeout {text!r} accepted", (rc, out) == (0, f"{T}Tutor\tsatisfiable\n"), f"{rc} {err!r}")
        stopped = os.path.join(work, "stopped.ofn")
        for command, limit, seconds, threads in (("classify", "300ms", "0.3", "1"), ("satisfiable", "0.3", "0.3", "1"),
                                                 ("consistency", "0.3s", "0.3", "1"), ("classify", "300ms", "0.3", "8")):
            argv = [command, "-w", threads, "--timeout", limit, "-o", stopped, paths["pigeons.ofn"]]
            if command == "satisfiable":
                argv.append(T + "P")
            start = time.monotonic()
            rc, out, err = run(*argv)
            took = time.monotonic() - start
            wanted = 3 if command != "consistency" else 0
            expect(f"{command} -w {threads} --timeout {limit}", rc == wanted and took < 5, f"{rc} after {took:.1f} s {err!r}")
            if wanted == 3:
                expect(f"{command} time-out message", f"kerrow-owl: time-out after {seconds} seconds\n" in err, err)
                expect(f"{command} time-out leaves no output", not os.path.exists(stopped)
                       and not [f for f in os.listdir(work) if ".tmp." in f], str(os.listdir(work)))
            elif os.path.exists(stopped):
                os.remove(stopped)
        # a deadline that runs out while the ontology is being preprocessed stops it there:
        # -v reports the preprocessing time only once it is done
        rc, out, err = run("-v", "consistency", "--timeout", "300ms", paths["deep.ofn"])
        expect("--timeout in preprocessing", rc == 3 and out == "" and "time-out after 0.3 seconds" in err
               and "mapping:" in err and "preprocessing:" not in err, f"{rc} {err!r}")

        # each kernel of an entailment check runs under the same deadline
        start = time.monotonic()
        rc, out, err = run("entails", "--timeout", "300ms", paths["pigeons.ofn"], paths["pigeons-unsat.ofn"])
        took = time.monotonic() - start
        expect("entails --timeout", rc == 3 and out == "" and "time-out after 0.3 seconds" in err and took < 5,
               f"{rc} after {took:.1f} s {err!r}")

        # SIGINT and SIGTERM stop the reasoning: a message, a status of their own, no output
        for sig, status, message, threads in ((signal.SIGINT, 130, "kerrow-owl: interrupted (SIGINT)", "1"),
                                              (signal.SIGTERM, 143, "kerrow-owl: terminated (SIGTERM)", "1"),
                                              (signal.SIGINT, 130, "kerrow-owl: interrupted (SIGINT)", "8")):
            child = subprocess.Popen([binary, "--no-progress", "classify", "-w", threads, "-o", stopped,
                                      paths["pigeons.ofn"]],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, errors="replace")
            time.sleep(1)
            child.send_signal(sig)
            _, err = child.communicate(timeout=30)
            expect(f"{sig.name} -w {threads}", child.returncode == status and message in err, f"{child.returncode} {err!r}")
            expect(f"{sig.name} leaves no output", not os.path.exists(stopped)
                   and not [f for f in os.listdir(work) if ".tmp." in f], str(os.listdir(work)))

        # out of memory names the phase (the address-space limit cannot work beside AddressSanitizer)
        if "ASAN_OPTIONS" not in os.environ:
            for argv, phase in ((["satisfiable", paths["memory.ofn"], T + "Big"], "testing satisfiability"),
                                (["classify", paths["memory.ofn"]], "classifying")):
                p = subprocess.run(["/bin/sh", "-c", 'ulimit -v 300000 && exec "$@"', "sh", binary, "--no-progress",
                                    *argv], capture_output=True, text=True, errors="replace", timeout=120)
                expect(f"out of memory while {phase}", p.returncode == 4
                       and f"kerrow-owl: out of memory while {phase}\n" in p.stderr, f"{p.returncode} {p.stderr!r}")

        rc, out, _ = run("--help")
        expect("help", rc == 0 and "Exit statuses" in out and "5  inconsistent" in out and "-w N, --threads N" in out,
               f"{rc}")

    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
