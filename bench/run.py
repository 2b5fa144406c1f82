"""The benchmark against Konclude: wall time and peak memory of both
reasoners, interleaved in one run, with the ratios. Sections:

  corpus    every ontology of CORPUS/owl, our answer checked against
            owl/expected (kerrow-owl on the OWL file where it is built,
            else the Lisp driver on owl/lisp/NAME.lisp);
  families  the generated families of gen_families.py at doubling sizes,
            with the fitted growth exponents;
  dl98      the DL'98 suite (Lisp driver; Konclude on the .ofn copies);
  threads   the largest ontologies of the corpus and the DL'98 suite at each
            thread count of --threads (default 1,2,4,all), beside Konclude
            with as many workers, with ratios and our speed-up.

Prints markdown tables on stdout (progress on stderr) and writes every
measurement to RESULTS/bench-TIME.json beside the tables in a .md file."""
import argparse
import datetime
import json
import os
import platform
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import answers  # noqa: E402
import gen_families  # noqa: E402
import thread_table  # noqa: E402
from reasoners import Konclude, LispDriver, Limits, OwlCommand  # noqa: E402
from measure import TIMEOUT  # noqa: E402
from tables import (fmt_exponent, fmt_mib, fmt_ratio, fmt_seconds, growth_exponent,  # noqa: E402
                    growth_lower_bound, markdown_table, median, ratio,
                    super_linear_where_peer_linear)

SECTIONS = ("corpus", "families", "dl98", "threads")
# a run longer than this is not repeated: its noise is small beside it, and
# repeating it would cost more than it tells
REPEAT_BELOW_SECONDS = 20.0
# where each family starts and the size it stops at even when both keep up
FAMILY_SIZES = {
    "transitive-chain": (2, 4096),
    "top-existentials": (2, 4096),
    "told-chain": (1000, 64000),
    "abox": (100, 409600),
    "abox-forall": (100, 409600),
    "abox-disjunctive": (100, 409600),
    "abox-disjunctive3": (100, 25600),
    "numbers": (4, 1 << 22),
    "numbers-qualified": (4, 1 << 22),
    "nestdef": (8, 8192),
}


def progress(text):
    print(text, file=sys.stderr, flush=True)


class Side:
    """The repeated runs of one reasoner on one input: their median time and
    memory, or why they failed."""
    def __init__(self):
        self.runs = []

    def add(self, m):
        self.runs.append(m)

    @property
    def failed(self):
        return next((m for m in self.runs if not m.ok), None)

    @property
    def done(self):
        return self.failed is not None

    def wants_more(self, repeat):
        if self.failed or len(self.runs) >= repeat:
            return False
        return not self.runs or self.runs[-1].wall < REPEAT_BELOW_SECONDS

    def value(self, field):
        if self.failed or not self.runs:
            return None
        return median([getattr(m, field) for m in self.runs])

    @property
    def secs(self):
        return self.value("wall")

    @property
    def kib(self):
        return self.value("rss_kib")

    @property
    def load(self):
        return self.value("load")

    def cell(self, text, main=False):
        """A cell: the figure; for a failed side, why (in its main cell) or
        `-`."""
        if not self.runs:
            return "-"
        failed = self.failed
        if failed:
            return failed.detail if main else "-"
        return text

    def mem_cell(self):
        """The memory cell: the median peak, or for a killed run the largest
        size it was seen at (`≥`)."""
        failed = self.failed
        if failed and failed.rss_kib:
            return "≥ " + fmt_mib(failed.rss_kib)
        return self.cell(fmt_mib(self.kib))

    def to_json(self):
        return [{"status": m.status, "wall": m.wall, "cpu": m.cpu, "rss_kib": m.rss_kib,
                 "load": getattr(m, "load", None), "detail": m.detail,
                 "skipped": getattr(m, "skipped", 0)} for m in self.runs]


def interleave(run_ours, run_theirs, repeat, first_ours=True):
    """Runs both sides in turn, alternating which goes first, up to `repeat`
    times each; a side that fails once is not run again."""
    ours, theirs = Side(), Side()
    for r in range(repeat):
        order = [(ours, run_ours), (theirs, run_theirs)]
        if (r % 2 == 1) == first_ours:
            order.reverse()
        for side, run in order:
            if run is not None and side.wants_more(repeat):
                side.add(run())
    return ours, theirs


# -- the corpus

def corpus_inputs(corpus):
    """(name, OWL file, Lisp file or None, expected records or None) for each
    ontology of the corpus."""
    owl = os.path.join(corpus, "owl")
    items = []
    for entry in sorted(os.listdir(owl)):
        path = os.path.join(owl, entry)
        name, ext = os.path.splitext(entry)
        if not os.path.isfile(path) or ext not in (".owl", ".ofn", ".owx", ".ttl", ".nt", ".rdf"):
            continue
        lisp = os.path.join(owl, "lisp", name + ".lisp")
        expected_path = os.path.join(owl, "expected", name + ".tsv")
        expected = None
        if os.path.exists(expected_path):
            with open(expected_path, errors="replace") as f:
                expected = answers.tsv_records(f.read())
        items.append((name, path, lisp if os.path.exists(lisp) else None, expected))
    return items


def corpus_section(args, ours, konclude, limits, report):
    items = corpus_inputs(args.corpus)
    if args.names:
        items = [i for i in items if i[0] in args.names]
    owl_mode = isinstance(ours, OwlCommand)
    rows, data = [], []
    total_ours = total_theirs = 0.0
    faster = both = 0
    for name, owl_file, lisp_file, expected in items:
        our_input = owl_file if owl_mode else lisp_file
        progress(f"corpus: {name}")
        run_ours = (lambda: ours.run(our_input, limits)) if our_input else None
        run_theirs = (lambda: konclude.run(owl_file, limits)) if konclude else None
        mine, theirs = interleave(run_ours, run_theirs, args.repeat)
        records = next((m.records for m in mine.runs if m.ok), None)
        answer = answers.answer_mark(records, expected)
        skipped = max((getattr(m, "skipped", 0) for m in theirs.runs), default=0)
        t_ratio, m_ratio = ratio(mine.secs, theirs.secs), ratio(mine.kib, theirs.kib)
        if t_ratio is not None:
            both += 1
            faster += t_ratio < 1
            total_ours += mine.secs
            total_theirs += theirs.secs
        load_vs = "-"
        if mine.load is not None and theirs.secs:
            load_vs = "yes" if mine.load < theirs.secs else "no"
        if answer.startswith("differs") and not owl_mode and lisp_file \
                and os.path.exists(lisp_file[:-5] + ".losses"):
            answer += " (Lisp copy lossy)"
        rows.append([name, mine.cell(fmt_seconds(mine.load)),
                     mine.cell(fmt_seconds(mine.secs), main=True), mine.mem_cell(),
                     theirs.cell(fmt_seconds(theirs.secs) + ("*" if skipped else ""), main=True),
                     theirs.mem_cell(),
                     fmt_ratio(t_ratio), fmt_ratio(m_ratio), load_vs, answer])
        missing, extra = answers.compare(records, expected) if records and expected else ([], [])
        data.append({"name": name, "input": our_input, "peer_input": owl_file,
                     "ours": mine.to_json(), "konclude": theirs.to_json(),
                     "time_ratio": t_ratio, "memory_ratio": m_ratio, "answer": answer,
                     "missing": missing[:50], "unexpected": extra[:50],
                     "peer_skipped": skipped})
    if both:
        rows.append(["total (both finished)", "", fmt_seconds(total_ours), "",
                     fmt_seconds(total_theirs), "", fmt_ratio(total_ours / total_theirs), "",
                     "", f"{faster} of {both} faster"])
    header = ["ontology", "our load s", "our total s", "our MiB", "Konclude s", "Konclude MiB",
              "time ratio", "memory ratio", "load < Konclude", "answer vs expected"]
    title = (f"Corpus ({len(items)} ontologies): ours = {ours.name} "
             + ("on the OWL file" if owl_mode else "on owl/lisp/NAME.lisp (it also realises)"))
    notes = ["`*` Konclude skipped constructs it does not read (its lenient mode).",
             "`answer`: our classification records against owl/expected (a peer's, not the "
             "truth): `-M +U` counts records missing and unexpected; `-` where there is no "
             "expectation."]
    report.section(title, markdown_table(header, rows), notes)
    return data


# -- the generated families

def family_files(work, family, n):
    base = os.path.join(work, f"{family}-{n}")
    for ext, ofn in ((".lisp", False), (".ofn", True)):
        with open(base + ext, "w") as f:
            f.write(gen_families.generate(family, n, ofn))
    return base + ".lisp", base + ".ofn"


def family_section(args, driver, konclude, limits, report):
    data = []
    families = args.families or list(gen_families.FAMILIES)
    for family in families:
        start, stop = FAMILY_SIZES[family]
        query = gen_families.FAMILIES[family][1]
        rows, points_ours, points_theirs, sizes = [], [], [], []
        n = start
        with tempfile.TemporaryDirectory(prefix="kerrow-families-") as work:
            while n <= min(stop, args.max_size or stop):
                progress(f"families: {family} {n}")
                lisp, ofn = family_files(work, family, n)
                mine, theirs = interleave(
                    lambda: driver.run(lisp, limits, want_records=False),
                    (lambda: konclude.run(ofn, limits, command=query)) if konclude else None,
                    args.repeat)
                sizes.append({"n": n, "ours": mine.to_json(), "konclude": theirs.to_json()})
                if mine.secs is not None:
                    points_ours.append((n, mine.secs))
                if theirs.secs is not None:
                    points_theirs.append((n, theirs.secs))
                rows.append([n, mine.cell(fmt_seconds(mine.secs), main=True),
                             mine.mem_cell(),
                             theirs.cell(fmt_seconds(theirs.secs), main=True),
                             theirs.mem_cell(),
                             fmt_ratio(ratio(mine.secs, theirs.secs)),
                             fmt_ratio(ratio(mine.kib, theirs.kib))])
                if mine.done or theirs.done:
                    break
                n *= 2
        k_ours, k_theirs = growth_exponent(points_ours), growth_exponent(points_theirs)
        verdict = (f"growth exponent (log-log slope over the last 3 sizes each finished): "
                   f"ours {fmt_exponent(k_ours)}, Konclude {fmt_exponent(k_theirs)}")
        # a timeout of ours at a size Konclude finished bounds our exponent from below
        if mine.failed and mine.failed.status == TIMEOUT and points_ours:
            bound = growth_lower_bound(points_ours[-1], n, args.timeout)
            if bound is not None:
                verdict += (f"; ours passed the timeout at n = {n}: exponent ≥ {bound:.1f} "
                            f"from n = {points_ours[-1][0]}")
                k_ours = max(k_ours or 0, bound)
        flag = super_linear_where_peer_linear(k_ours, k_theirs)
        if flag:
            verdict += " — **super-linear for us where Konclude is linear**"
        header = ["n", "our s", "our MiB", "Konclude s", "Konclude MiB", "time ratio",
                  "memory ratio"]
        report.section(f"Family `{family}` ({'realisation' if query == 'realization' else 'classification'})",
                       markdown_table(header, rows), [verdict])
        data.append({"family": family, "query": query, "sizes": sizes,
                     "exponent_ours": k_ours, "exponent_konclude": k_theirs,
                     "super_linear_where_peer_linear": flag})
    return data


# -- the DL'98 suite

def dl98_section(args, driver, konclude, limits, report):
    suite = os.path.join(args.corpus, "dl98")
    names = sorted(f[:-5] for f in os.listdir(suite) if f.endswith(".lisp"))
    if args.names:
        names = [n for n in names if n in args.names]
    rows, data = [], []
    total_ours = total_theirs = 0.0
    for name in names:
        progress(f"dl98: {name}")
        base = os.path.join(suite, name)
        mine, theirs = interleave(
            lambda: driver.run(base + ".lisp", limits, want_records=False),
            (lambda: konclude.run(base + ".ofn", limits)) if konclude else None, args.repeat)
        stats = next((m.stats for m in mine.runs if m.ok), {}) or {}
        t_ratio = ratio(mine.secs, theirs.secs)
        if t_ratio is not None:
            total_ours += mine.secs
            total_theirs += theirs.secs
        rows.append([name, stats.get("concepts", "-"), mine.cell(fmt_seconds(mine.secs), main=True),
                     mine.mem_cell(), stats.get("tests", "-"), stats.get("hits", "-"),
                     theirs.cell(fmt_seconds(theirs.secs), main=True),
                     theirs.mem_cell(),
                     fmt_ratio(t_ratio), fmt_ratio(ratio(mine.kib, theirs.kib))])
        data.append({"name": name, "stats": stats, "ours": mine.to_json(),
                     "konclude": theirs.to_json(), "time_ratio": t_ratio})
    if total_theirs:
        rows.append(["total", "", fmt_seconds(total_ours), "", "", "", fmt_seconds(total_theirs),
                     "", fmt_ratio(total_ours / total_theirs), ""])
    header = ["KB", "concepts", "our s", "our MiB", "sub tests", "cache hits", "Konclude s",
              "Konclude MiB", "time ratio", "memory ratio"]
    report.section(f"DL'98 suite ({len(names)} KBs, Lisp driver)", markdown_table(header, rows), [])
    return data


# -- the thread table

def thread_runs(inputs, counts, run_ours, run_theirs, repeat, label):
    """For each (name, our input, peer input): the Sides of both reasoners at
    each count, interleaved count by count, alternating which goes first."""
    measured = []
    for i, (name, our_input, peer_input) in enumerate(inputs):
        sides = {}
        for j, n in enumerate(counts):
            progress(f"threads: {label} {name} w{n}")
            sides[n] = interleave(
                (lambda: run_ours(our_input, n)) if our_input else None,
                (lambda: run_theirs(peer_input, n)) if run_theirs and peer_input else None,
                repeat, first_ours=(i + j) % 2 == 0)
        measured.append((name, sides))
    return measured


def failure_text(side):
    """Why a side failed, for its time cell; None when it did not."""
    return side.failed.detail if side.failed else None


def thread_table_of(measured, counts, with_total):
    rows, data, totals_ours, totals_theirs = [], [], [], []
    for name, sides in measured:
        ours = {n: mine.secs for n, (mine, _) in sides.items()}
        theirs = {n: peer.secs for n, (_, peer) in sides.items()}
        records = {n: next((m.records for m in mine.runs if m.ok), None) for n, (mine, _) in sides.items()}
        cells = {n: (failure_text(mine), failure_text(peer)) for n, (mine, peer) in sides.items()}
        rows.append(thread_table.row(name, ours, theirs, records, counts, cells))
        totals_ours.append(ours)
        totals_theirs.append(theirs)
        data.append({"name": name, "ours": {n: s[0].to_json() for n, s in sides.items()},
                     "konclude": {n: s[1].to_json() for n, s in sides.items()},
                     "speed_up": thread_table.speed_ups(ours, counts),
                     "goal": rows[-1][-2], "answers": rows[-1][-1]})
    if with_total and measured:
        rows.append(thread_table.total_row(totals_ours, totals_theirs, counts))
    return rows, data


def threads_section(args, ours, driver, konclude, limits, report):
    cores = os.cpu_count() or 1
    counts = args.thread_counts
    owl_mode = isinstance(ours, OwlCommand)
    names = args.names or list(thread_table.THREAD_ONTOLOGIES)
    items = [(name, owl if owl_mode else lisp, owl)
             for name, owl, lisp, _ in corpus_inputs(args.corpus) if name in names]
    run_theirs = (lambda path, n: konclude.run(path, limits, workers=n)) if konclude else None
    measured = thread_runs(items, counts, lambda path, n: ours.run(path, limits, threads=n),
                           run_theirs, args.repeat, "corpus")
    rows, data = thread_table_of(measured, counts, with_total=False)
    header = thread_table.header(counts, cores)
    notes = [f"`wN`: N threads for us (`-w N`), N workers for Konclude (`-w N`); all = {cores} cores. "
             "`ratio`: ours / Konclude's at that count; `speed-up`: our one-thread time over ours at N.",
             f"`goal`: on inputs over {thread_table.GOAL_ABOVE_SECONDS:g} s on one thread, a speed-up of at "
             f"least {thread_table.GOAL_FACTOR:g} x N at every N. `answers`: our answer the same at every count."]
    report.section(f"Threads: the largest ontologies ({len(items)}), ours = {ours.name}",
                   markdown_table(header, rows), notes)
    results = {"counts": counts, "cores": cores, "corpus": data}

    suite = os.path.join(args.corpus, "dl98")
    kbs = sorted(f[:-5] for f in os.listdir(suite) if f.endswith(".lisp")) if os.path.isdir(suite) else []
    if args.names:
        kbs = [k for k in kbs if k in args.names]
    if kbs:
        inputs = [(k, os.path.join(suite, k + ".lisp"), os.path.join(suite, k + ".ofn")) for k in kbs]
        measured = thread_runs(inputs, counts, lambda path, n: driver.run(path, limits, threads=n),
                               run_theirs, args.repeat, "dl98")
        rows, results["dl98"] = thread_table_of(measured, counts, with_total=True)
        report.section(f"Threads: the DL'98 suite ({len(kbs)} KBs, Lisp driver)",
                       markdown_table(header, rows), [])

    families = [(f, n) for f, n in thread_table.THREAD_REALISATION
                if not args.names or f in args.names]
    if families:
        with tempfile.TemporaryDirectory(prefix="kerrow-threads-") as work:
            inputs = [(f"{family} {n}", *family_files(work, family, n)) for family, n in families]
            realise_theirs = ((lambda path, n: konclude.run(path, limits, command="realization", workers=n))
                              if konclude else None)
            measured = thread_runs(inputs, counts, lambda path, n: driver.run(path, limits, threads=n),
                                   realise_theirs, args.repeat, "realisation")
        rows, results["realisation"] = thread_table_of(measured, counts, with_total=False)
        report.section(f"Threads: realisation of generated ABoxes ({len(families)}, Lisp driver)",
                       markdown_table(header, rows),
                       ["Both reasoners realise: every individual placed below its most specific classes."])
    return results


# -- output

class Report:
    """The tables as they are made: printed at once, kept for the .md file."""
    def __init__(self):
        self.parts = []

    def emit(self, text):
        print(text, flush=True)
        self.parts.append(text)

    def section(self, title, table, notes):
        self.emit(f"\n### {title}\n\n{table}\n" + "".join(f"\n{n}\n" for n in notes))


def source_commit(root):
    try:
        return subprocess.run(["git", "-C", root, "rev-parse", "--short", "HEAD"],
                              capture_output=True, text=True, timeout=10).stdout.strip() or None
    except (OSError, subprocess.SubprocessError):
        return None


def konclude_version(binary):
    try:
        proc = subprocess.run([binary], capture_output=True, text=True, errors="replace", timeout=30)
        line = next((l for l in (proc.stdout + proc.stderr).splitlines() if "Version" in l), "")
        return line.split("Version", 1)[1].strip() if line else "unknown version"
    except (OSError, subprocess.SubprocessError):
        return "unknown version"


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            return next((l.split(":", 1)[1].strip() for l in f if l.startswith("model name")), "")
    except OSError:
        return platform.processor()


def parse_args(argv):
    p = argparse.ArgumentParser(description="Kerrow against Konclude: time and peak memory.")
    p.add_argument("--kerrow", required=True, help="the Lisp driver (build/Kerrow)")
    p.add_argument("--kerrow-owl", help="the OWL command line; default: kerrow-owl beside "
                                        "the driver, used for the corpus where it exists")
    p.add_argument("--lisp", action="store_true",
                   help="the corpus through the Lisp driver even where kerrow-owl exists")
    p.add_argument("--lenient", action="store_true",
                   help="kerrow-owl skips (and counts) axioms it cannot express")
    p.add_argument("--corpus", required=True)
    p.add_argument("--only", action="append", choices=SECTIONS,
                   help="run only this section (may be given more than once)")
    p.add_argument("--repeat", type=int, default=3, help="runs per input and side; the median "
                   f"counts (runs over {REPEAT_BELOW_SECONDS:g} s are not repeated)")
    p.add_argument("--timeout", type=float, default=120, help="seconds per run (default 120)")
    p.add_argument("--mem-limit", type=float, default=8, help="GiB per run (default 8)")
    p.add_argument("--family", dest="families", action="append",
                   choices=sorted(gen_families.FAMILIES), help="only these families")
    p.add_argument("--max-size", type=int, help="largest family size to try")
    p.add_argument("--threads", default=thread_table.DEFAULT_COUNTS,
                   help="thread counts of the thread table: positive numbers and 'all' "
                        f"(every core), comma-separated (default {thread_table.DEFAULT_COUNTS})")
    p.add_argument("--results", help="folder for the JSON and markdown results "
                                     "(default: bench/results)")
    p.add_argument("names", nargs="*", help="only these ontologies or DL'98 KBs")
    args = p.parse_args(argv)
    if args.repeat < 1:
        p.error("--repeat must be at least 1")
    try:
        args.thread_counts = thread_table.parse_thread_counts(args.threads, os.cpu_count() or 1)
    except ValueError as e:
        p.error(f"--threads: {e}")
    return args


def main(argv=None):
    args = parse_args(argv)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args.corpus = os.path.abspath(args.corpus)
    if not os.path.isdir(args.corpus):
        sys.exit(f"bench: the corpus {args.corpus} is absent")
    sections = args.only or list(SECTIONS)
    limits = Limits(args.timeout, int(args.mem_limit * 1048576))
    driver = LispDriver(args.kerrow)
    owl_binary = args.kerrow_owl or os.path.join(os.path.dirname(os.path.abspath(args.kerrow)),
                                                 "kerrow-owl")
    corpus_ours = (driver if args.lisp or not os.access(owl_binary, os.X_OK)
                   else OwlCommand(owl_binary, args.lenient))
    konclude_binary = shutil.which("Konclude")
    konclude = Konclude(konclude_binary) if konclude_binary else None

    report = Report()
    started = datetime.datetime.now(datetime.timezone.utc)
    header = {
        "date": started.strftime("%Y-%m-%d %H:%M UTC"),
        "commit": source_commit(root),
        "machine": f"{os.cpu_count()} cores, {cpu_model()}",
        "corpus reasoner": f"{corpus_ours.name} ({getattr(corpus_ours, 'binary', '')})",
        "Konclude": (f"{konclude_version(konclude_binary)}, -w 1 (in the thread table -w N)" if konclude
                     else "not installed: no comparison (bench/run.sh installs it)"),
        "timeout": f"{args.timeout:g} s per run", "memory limit": f"{args.mem_limit:g} GiB per run",
        "repeat": f"{args.repeat} (median; runs over {REPEAT_BELOW_SECONDS:g} s once)",
    }
    report.emit("## Kerrow against Konclude\n\n" + "\n".join(f"- {k}: {v}" for k, v in header.items())
                + "\n- times are wall seconds, memory peak resident MiB; ratio = ours / Konclude's")
    results = {"header": header}
    if "corpus" in sections:
        results["corpus"] = corpus_section(args, corpus_ours, konclude, limits, report)
    if "families" in sections:
        results["families"] = family_section(args, driver, konclude, limits, report)
    if "dl98" in sections:
        results["dl98"] = dl98_section(args, driver, konclude, limits, report)
    if "threads" in sections:
        results["threads"] = threads_section(args, corpus_ours, driver, konclude, limits, report)

    out_dir = args.results or os.path.join(root, "bench", "results")
    os.makedirs(out_dir, exist_ok=True)
    stem = os.path.join(out_dir, "bench-" + started.strftime("%Y%m%d-%H%M%S"))
    with open(stem + ".json", "w") as f:
        json.dump(results, f, indent=1)
    with open(stem + ".md", "w") as f:
        f.write("\n".join(report.parts) + "\n")
    progress(f"bench: results in {stem}.json and {stem}.md")


if __name__ == "__main__":
    main()
