"""Classifies every knowledge base of the DL'98 suite with the query dump on,
reads the dumped knowledge base ("tbox") back with the driver and checks that
it gives the same taxonomy: the Lisp dump is a knowledge base of its own."""
import os
import subprocess
import sys
import tempfile

from kerrow_e2e import diff_report, normal_form, parse_args, parse_taxonomy, skip


def classify_in(kerrow, work, kb_path, dump):
    conf = os.path.join(work, "kb.conf")
    with open(conf, "w") as f:
        if dump:
            f.write("[Tuning]\ndumpQuery = 1\n")
        f.write(f"[Query]\nTBox = {kb_path}\n")
    tax_path = os.path.join(work, "Taxonomy.log")
    if os.path.exists(tax_path):
        os.remove(tax_path)
    proc = subprocess.run([kerrow, conf], cwd=work, capture_output=True, text=True,
                          errors="replace", timeout=300)
    if proc.returncode != 0 or not os.path.exists(tax_path):
        return None, f"driver exit {proc.returncode}: {proc.stdout.strip()[-300:]} {proc.stderr.strip()[-300:]}"
    with open(tax_path, errors="replace") as f:
        return normal_form(parse_taxonomy(f.read()))[0], None


def main():
    args = parse_args()
    kerrow = os.path.abspath(args.kerrow)
    suite = os.path.abspath(os.path.join(args.corpus, "dl98"))
    if not os.path.isdir(suite):
        skip(f"{suite} is absent; the dump round trip is not checked")
    kbs = {f[:-5]: os.path.join(suite, f) for f in os.listdir(suite) if f.endswith(".lisp")}
    # individuals, role assertions and nominals, which the suite lacks
    kbs["dump_individuals"] = os.path.abspath(os.path.join(args.source, "tests", "kb", "dump_individuals.lisp"))
    kbs["dump_keys"] = os.path.abspath(os.path.join(args.source, "tests", "kb", "dump_keys.lisp"))
    names = sorted(kbs)
    if args.only:
        names = [n for n in names if n in args.only]
    failures = []
    for name in names:
        with tempfile.TemporaryDirectory(prefix="kerrow-dump-") as work:
            original, err = classify_in(kerrow, work, kbs[name], True)
            if err:
                failures.append(f"{name}: original: {err}")
                continue
            dumped = os.path.join(work, "dumped.lisp")
            os.rename(os.path.join(work, "tbox"), dumped)
            again, err = classify_in(kerrow, work, dumped, False)
            if err:
                failures.append(f"{name}: dump read back: {err}")
                continue
            if again != original:
                failures.append(f"{name}: the dump gives another taxonomy\n" + diff_report(again, original))
                continue
            print(f"ok {name}")
    for f in failures:
        print("FAIL " + f)
    print(f"{len(names) - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
