"""Classifies every knowledge base NAME.lisp of tests/kb and examples that has
a hand-worked NAME.taxonomy beside it (corpus normal form: SUB/EQUIV/UNSAT lines) and
compares; each is run with the tableau options on and off, on one thread and
on four."""
import os
import sys

from kerrow_e2e import diff_report, normal_form, parse_args, parse_taxonomy, read_lines, run_driver

OPTION_SETS = [
    {},
    {"useBackjumping": 0, "useSemanticBranching": 0, "useLazyBlocking": 0},
    # existentials over primitive names absorbed into the names
    {"absorptionFlags": "cfSCR"},
]
# classification on the calling thread alone, and on four
THREADS = (1, 4)


def main():
    args = parse_args()
    cases = []
    for folder in (os.path.join(args.source, "tests", "kb"), os.path.join(args.source, "examples")):
        cases += [(f[:-9], folder) for f in sorted(os.listdir(folder)) if f.endswith(".taxonomy")]
    if args.only:
        cases = [c for c in cases if c[0] in args.only]
    failures = 0
    for case, folder in cases:
        want = read_lines(os.path.join(folder, case + ".taxonomy"))
        for tuning in ({**options, "threads": n} for options in OPTION_SETS for n in THREADS):
            label = f"{case} {tuning or 'defaults'}"
            proc, tax = run_driver(args.kerrow, os.path.join(folder, case + ".lisp"), tuning=tuning)
            if proc.returncode != 0 or tax is None:
                failures += 1
                print(f"FAIL {label}: driver exit {proc.returncode}: {proc.stderr.strip()[-300:]}")
                continue
            got, _ = normal_form(parse_taxonomy(tax))
            if got != want:
                failures += 1
                print(f"FAIL {label}\n{diff_report(got, want)}")
            else:
                print(f"ok   {label}")
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
