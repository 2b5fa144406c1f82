"""The figures and tables of the benchmark: medians, ratios, growth
exponents, cell formats and markdown tables; no process is run here."""
import math
import statistics


def median(values):
    """The median of the numbers given, or None for none."""
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ratio(ours, theirs):
    """ours / theirs, or None where either is missing or theirs is zero."""
    if ours is None or not theirs:
        return None
    return ours / theirs


def growth_exponent(points, last=3):
    """The slope of log(value) over log(size) fitted by least squares through
    the last `last` points (size, value) with a positive value: the exponent k
    of value ~ size^k. None when fewer than two such points exist."""
    usable = [(n, v) for n, v in points if n > 0 and v and v > 0][-last:]
    if len(usable) < 2:
        return None
    xs = [math.log(n) for n, _ in usable]
    ys = [math.log(v) for _, v in usable]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    if sxx == 0:
        return None
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx


def growth_lower_bound(last_point, failed_size, limit_seconds):
    """The least exponent between the last size that finished and the size
    that passed the time limit: value ~ size^k with the value above the limit
    there gives k > log(limit / last value) / log(failed size / last size)."""
    if last_point is None:
        return None
    n, value = last_point
    if value <= 0 or failed_size <= n:
        return None
    return math.log(limit_seconds / value) / math.log(failed_size / n)


# a family is linear at most this exponent, and super-linear above the other:
# start-up time flattens small sizes, so the bands leave room for noise
LINEAR_AT_MOST = 1.3
SUPER_LINEAR_ABOVE = 1.5


def super_linear_where_peer_linear(ours, theirs):
    """True when our fitted exponent is super-linear and the peer's linear."""
    return (ours is not None and theirs is not None
            and ours > SUPER_LINEAR_ABOVE and theirs <= LINEAR_AT_MOST)


def fmt_seconds(s):
    if s is None:
        return "-"
    if s < 10:
        return f"{s:.3f}"
    return f"{s:.1f}"


def fmt_mib(kib):
    if kib is None:
        return "-"
    mib = kib / 1024
    return f"{mib:.0f}" if mib >= 10 else f"{mib:.1f}"


def fmt_ratio(r):
    return "-" if r is None else f"{r:.2f}"


def fmt_exponent(k):
    return "-" if k is None else f"{k:.2f}"


def markdown_table(header, rows):
    """A markdown table; the first column left-aligned, the others right."""
    cells = [[str(c) for c in header]] + [[str(c) for c in r] for r in rows]
    widths = [max(len(r[i]) for r in cells) for i in range(len(header))]

    def line(row):
        return "| " + " | ".join(c.ljust(w) if i == 0 else c.rjust(w)
                                 for i, (c, w) in enumerate(zip(row, widths))) + " |"
    rule = "|" + "|".join(("-" * (w + 1) + ":" if i else ":" + "-" * (w + 1))
                          for i, w in enumerate(widths)) + "|"
    return "\n".join([line(cells[0]), rule] + [line(r) for r in cells[1:]])
