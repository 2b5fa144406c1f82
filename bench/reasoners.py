"""The reasoners the benchmark runs: our Lisp driver, our OWL command line
and Konclude, each measured in a scratch folder of its own. A run gives a
Measurement (see measure.py) with `records` (its classification records, or
None where it gives none) and `load` (our loading seconds, where known)."""
import os
import re
import tempfile

import answers
from measure import FAILED, run_measured

KONCLUDE_ARGS = ["-w", "1", "+=Konclude.Calculation.AdaptThreadPoolSizeProcessorCount=false"]


def konclude_args(workers):
    """Konclude's worker options: with one worker it must also be told not to
    size its thread pool by the processor count."""
    return KONCLUDE_ARGS if workers == 1 else ["-w", str(workers)]


class Limits:
    def __init__(self, timeout, mem_limit_kib):
        self.timeout = timeout
        self.mem_limit_kib = mem_limit_kib


class LispDriver:
    """`Kerrow kb.conf` on a Lisp knowledge base: it loads, classifies and,
    with no query given, realises; the taxonomy goes to Taxonomy.log. With
    `threads`, the configuration's [Tuning] sets the option threads."""
    name = "Lisp driver"

    def __init__(self, binary):
        self.binary = os.path.abspath(binary)

    def run(self, kb, limits, want_records=True, threads=None):
        kb = os.path.abspath(kb)
        with tempfile.TemporaryDirectory(prefix="kerrow-bench-") as work:
            with open(os.path.join(work, "kb.conf"), "w") as f:
                f.write(driver_conf(kb, threads))
            m = run_measured([self.binary, "kb.conf"], work, limits.timeout, limits.mem_limit_kib)
            m.records, m.load, m.stats = None, None, {}
            if m.status == FAILED:
                m.detail = m.detail + driver_message(m.stderr)
            if not m.ok:
                return m
            m.load = loading_seconds(os.path.join(work, "dl.res"))
            taxonomy_path = os.path.join(work, "Taxonomy.log")
            if "KB is inconsistent" in m.stderr:
                m.records = {"INCONSISTENT"}
            elif os.path.exists(taxonomy_path):
                with open(taxonomy_path, errors="replace") as f:
                    taxonomy = f.read()
                m.stats = taxonomy_stats(taxonomy)
                if want_records:
                    m.records = records_of(taxonomy, kb)
            return m


def driver_conf(kb, threads=None):
    """The driver's configuration for classifying KB, on THREADS threads where given."""
    tuning = "" if threads is None else f"[Tuning]\nthreads = {threads}\n"
    return f"{tuning}[Query]\nTBox = {kb}\n"


def driver_message(stderr, path=None):
    """The last error line of our program, for a failed run's table cell
    (without the program's name and the input's path, which the row tells)."""
    lines = [l.strip() for l in stderr.splitlines() if l.strip()]
    if not lines:
        return ""
    text = lines[-1].removeprefix("kerrow-owl: ")
    if path:
        text = text.replace(path + ": ", "")
    return f": {text[:60]}"


def loading_seconds(results_path):
    try:
        with open(results_path, errors="replace") as f:
            m = re.search(r"loading time ([0-9.eE+-]+) seconds", f.read())
        return float(m.group(1)) if m else None
    except OSError:
        return None


def taxonomy_stats(taxonomy):
    """The driver's classification statistics: entries, tests, cache hits."""
    number = lambda pattern: int(m.group(1)) if (m := re.search(pattern, taxonomy)) else 0
    cached = re.search(r"Besides that (\d+) successfull and (\d+) unsuccessfull", taxonomy)
    return {"concepts": number(r"Taxonomy consists of (\d+) entries"),
            "tests": number(r"Totally (\d+) subsumption tests"),
            "hits": int(cached.group(1)) + int(cached.group(2)) if cached else 0}


def records_of(taxonomy, kb):
    with open(kb, errors="replace") as f:
        individuals = answers.lisp_individuals(f.read())
    try:
        return answers.taxonomy_records(answers.parse_taxonomy(taxonomy), individuals)
    except ValueError:
        return None


class OwlCommand:
    """`kerrow-owl classify FILE --format tsv -v [-w N]` on an OWL file: the
    records on its standard output, its phase times on its standard error."""
    name = "kerrow-owl"

    def __init__(self, binary, lenient=False):
        self.binary = os.path.abspath(binary)
        self.options = ["--lenient"] if lenient else []

    def run(self, path, limits, want_records=True, threads=None):
        with tempfile.TemporaryDirectory(prefix="kerrow-owl-bench-") as work:
            cmd = [self.binary, "classify", os.path.abspath(path), "--format", "tsv", "-v"]
            if threads is not None:
                cmd += ["-w", str(threads)]
            m = run_measured(cmd + self.options, work, limits.timeout, limits.mem_limit_kib)
        m.records, m.stats = None, {}
        # loading is reading the file and telling its axioms to the kernel
        load, mapping = phase_seconds(m.stderr, "load"), phase_seconds(m.stderr, "mapping")
        m.load = None if load is None else load + (mapping or 0.0)
        if m.status == FAILED:
            m.detail = m.detail + driver_message(m.stderr, os.path.abspath(path))
        elif m.ok and want_records:
            m.records = answers.tsv_records(m.stdout)
        return m


DURATION = re.compile(r"([0-9]+(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?)\s*(ms|s|sec|seconds)\b")


def phase_seconds(stderr, phase):
    """The seconds a phase took, from the first line naming it with a
    duration, such as `loading: 0.12 s` or `load time 120 ms`; None when no
    line tells."""
    for line in stderr.splitlines():
        if re.search(r"\b" + re.escape(phase), line, re.IGNORECASE):
            m = DURATION.search(line)
            if m:
                value = float(m.group(1))
                return value / 1000 if m.group(2) == "ms" else value
    return None


class Konclude:
    """The peer: `Konclude classification` (or `realization`) on an OWL
    file, one worker thread unless `workers` says otherwise. It exits 0 even
    when it failed, so its log decides."""
    def __init__(self, binary):
        self.binary = binary

    def run(self, path, limits, command="classification", workers=1):
        with tempfile.TemporaryDirectory(prefix="konclude-bench-") as work:
            cmd = [self.binary, command, "-i", os.path.abspath(path),
                   "-o", os.path.join(work, "out.owl")] + konclude_args(workers)
            m = run_measured(cmd, work, limits.timeout, limits.mem_limit_kib)
        m.records, m.load, m.stats = None, None, {}
        m.skipped = 0
        if m.ok:
            failure, m.skipped = answers.konclude_verdict(m.stdout + m.stderr)
            if failure:
                m.status, m.detail = FAILED, failure
        return m
