"""Classifies every knowledge base of the DL'98 suite with the driver and
compares the taxonomy with the expected one, on one thread and on four; then
loads each KRSS original (.tkb) and checks that it gives the same taxonomy as
its Lisp form."""
import os
import re
import sys

from kerrow_e2e import (diff_report, normal_form, parse_args, parse_taxonomy,
                        read_lines, run_driver, skip)

# knowledge bases whose constructs the reasoner does not handle yet: kept
# visible here, each with its reason, until they are supported
WAITING = {}

KRSS_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_\-\.]*")
KRSS_KEYWORDS = {"and", "or", "not", "some", "all", "at-least", "at-most", "exactly",
                 "implies", "equivalent", "top", "bottom"}


# classification on the calling thread alone, and on four
THREADS = (1, 4)


def classify(kerrow, path, threads=1):
    """The vertices of the taxonomy the driver builds for path, or an error text."""
    proc, tax = run_driver(kerrow, path, tuning={"threads": threads})
    if proc.returncode != 0 or tax is None:
        return None, f"driver exit {proc.returncode}: {proc.stderr.strip()[-400:]}"
    vertices = parse_taxonomy(tax)
    if len(vertices) < 2:
        return None, "Taxonomy.log has fewer than two vertices"
    return vertices, None


def case_variant_names(path):
    """True when the KRSS file spells one name in two letter cases."""
    seen = {}
    with open(path, errors="replace") as f:
        text = re.sub(r";[^\n]*", "", f.read())  # comments are not names
        for name in KRSS_NAME.findall(text):
            low = name.lower()
            if low in KRSS_KEYWORDS or low.startswith("define-"):
                continue
            if seen.setdefault(low, name) != name:
                return True
    return False


def main():
    args = parse_args()
    suite = os.path.join(args.corpus, "dl98")
    if not os.path.isdir(suite):
        skip(f"{suite} is absent; the DL'98 suite is not checked")
    names = sorted(f[:-5] for f in os.listdir(suite) if f.endswith(".lisp"))
    if args.only:
        names = [n for n in names if n in args.only]
    failures = []
    for name in names:
        base = os.path.join(suite, name)
        if name in WAITING:
            print(f"WAITING {name}: {WAITING[name]}")
            continue
        unlisted = read_lines(base + ".unlisted") if os.path.exists(base + ".unlisted") else set()
        want = read_lines(base + ".expected")
        serial = None
        for threads in THREADS:
            label = f"{name} threads={threads}"
            vertices, err = classify(args.kerrow, base + ".lisp", threads)
            if err:
                failures.append(f"{label}: {err}")
                print(f"FAIL {label}: {err}")
                continue
            got, _ = normal_form(vertices, ignore=frozenset(unlisted))
            if got != want:
                failures.append(label)
                print(f"FAIL {label}: taxonomy differs\n{diff_report(got, want)}")
                continue
            full = normal_form(vertices)[0]
            if serial is not None and full != serial:
                # the unlisted names too must sit where one thread puts them
                failures.append(label)
                print(f"FAIL {label}: differs from threads=1\n{diff_report(full, serial)}")
                continue
            serial = full if serial is None else serial
            print(f"ok   {label}")
        if serial is not None:
            check_krss_form(args.kerrow, base, name, serial, failures)
    if failures:
        print(f"\n{len(failures)} failure(s)")
        sys.exit(1)


def check_krss_form(kerrow, base, name, lisp_lines, failures):
    """The KRSS original must classify exactly as its Lisp conversion."""
    if not os.path.exists(base + ".tkb"):
        return
    if case_variant_names(base + ".tkb"):
        print(f"SKIP {name}.tkb: it spells some names in two letter cases, which the .lisp merges")
        return
    vertices, err = classify(kerrow, base + ".tkb")
    if err:
        failures.append(name + ".tkb")
        print(f"FAIL {name}.tkb: {err}")
        return
    got = normal_form(vertices)[0]
    if got != lisp_lines:
        failures.append(name + ".tkb")
        print(f"FAIL {name}.tkb: differs from {name}.lisp\n{diff_report(got, lisp_lines)}")
    else:
        print(f"ok   {name}.tkb")


if __name__ == "__main__":
    main()
