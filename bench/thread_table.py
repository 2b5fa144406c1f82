"""The thread table's figures: which thread counts a run measures, and one
row per input with our time and Konclude's at each count, their ratio, our
speed-up over our own serial time, whether it reaches the goal, and whether
every count gave the same answer. No process is run here."""
from tables import fmt_ratio, fmt_seconds, ratio

# the largest ontologies of the corpus, by size and by our serial time
THREAD_ONTOLOGIES = ("not-galen", "galen-simple", "emap", "ncbi-taxonomy-mammals",
                     "lubm-university0", "goslim-generic", "sumo")
# generated ABoxes realised at each count: one whose instance tests are
# each a fresh test over the whole ABox (independent of each other), and one
# whose tests the kept model of the ABox answers in microseconds
THREAD_REALISATION = (("abox-disjunctive3", 3000), ("abox", 102400))
DEFAULT_COUNTS = "1,2,4,all"
# the goal: on inputs over GOAL_ABOVE_SECONDS serially, N threads are at
# least GOAL_FACTOR x N times as fast as one
GOAL_FACTOR = 0.6
GOAL_ABOVE_SECONDS = 1.0


def parse_thread_counts(text, cores):
    """The counts of a list such as `1,2,4,all` (all: every core), in the
    order given, each once; ValueError for anything but positive numbers and
    `all`."""
    counts = []
    for item in text.split(","):
        item = item.strip()
        if item == "all":
            n = cores
        elif item.isdigit() and int(item) > 0:
            n = int(item)
        else:
            raise ValueError(f"a thread count is a positive number or 'all', not {item!r}")
        if n not in counts:
            counts.append(n)
    return counts


def count_label(n, cores):
    return f"w{n} (all)" if n == cores else f"w{n}"


def header(counts, cores):
    cells = ["input"]
    for n in counts:
        w = count_label(n, cores)
        cells += [f"ours {w}", f"Konclude {w}", f"ratio {w}"]
    cells += [f"speed-up {count_label(n, cores)}" for n in counts if n != 1]
    return cells + ["goal", "answers"]


def speed_ups(ours, counts):
    """Our serial time over our time at each count but 1; None where either is missing."""
    serial = ours.get(1)
    return {n: ratio(serial, ours.get(n)) for n in counts if n != 1}


def goal_verdict(ours, counts):
    """`met` when every count N > 1 is at least GOAL_FACTOR x N times as fast
    as one thread, `missed at wN, ...` (a count that gave no time misses),
    `-` where one thread gave no time or took at most GOAL_ABOVE_SECONDS."""
    serial = ours.get(1)
    if serial is None or serial <= GOAL_ABOVE_SECONDS:
        return "-"
    missed = [n for n, s in speed_ups(ours, counts).items() if s is None or s < GOAL_FACTOR * n]
    return "met" if not missed else "missed at " + ", ".join(f"w{n}" for n in missed)


def answers_verdict(records, counts):
    """`same` when every count that answered gave the records of the first
    one that did, `differs at wN, ...` otherwise, `-` with fewer than two."""
    answered = [n for n in counts if records.get(n) is not None]
    if len(answered) < 2:
        return "-"
    first = records[answered[0]]
    differ = [n for n in answered[1:] if records[n] != first]
    return "same" if not differ else "differs at " + ", ".join(f"w{n}" for n in differ)


def row(name, ours, theirs, records, counts, cells=None):
    """One input: OURS and THEIRS map a count to seconds (None: no time),
    RECORDS to our answer; CELLS, where given, to the text of a failed side's
    time cell (ours, theirs)."""
    cells = cells or {}
    out = [name]
    for n in counts:
        failed_ours, failed_theirs = cells.get(n, (None, None))
        out += [failed_ours or fmt_seconds(ours.get(n)), failed_theirs or fmt_seconds(theirs.get(n)),
                fmt_ratio(ratio(ours.get(n), theirs.get(n)))]
    out += [fmt_ratio(s) for s in speed_ups(ours, counts).values()]
    return out + [goal_verdict(ours, counts), answers_verdict(records, counts)]


def total_row(rows_ours, rows_theirs, counts):
    """The sums over inputs at each count, where every input gave a time."""
    def total(rows, n):
        values = [r.get(n) for r in rows]
        return None if not values or any(v is None for v in values) else sum(values)
    ours = {n: total(rows_ours, n) for n in counts}
    theirs = {n: total(rows_theirs, n) for n in counts}
    return row("total", ours, theirs, {}, counts)
