"""kerrow-owl's commands, options and exit statuses on small ontologies with
hand-worked answers, and the bundled example against its hand-worked
hierarchy."""
import os
import subprocess
import sys
import tempfile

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
}

T = "urn:t#"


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
        rc, out, _ = run("--help")
        expect("help", rc == 0 and "Exit statuses" in out and "5  inconsistent" in out, f"{rc}")

    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
