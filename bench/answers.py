"""Answers of the reasoners in one comparable form: the driver's printed
taxonomy turned into the corpus's classification records (`SUB`, `EQUIV`,
`UNSAT` lines, or `INCONSISTENT`), their comparison with the expected
records, and the verdict on a Konclude log."""
import re

THING = "http://www.w3.org/2002/07/owl#Thing"
QUOTED = re.compile(r'"([^"]*)"')


def parse_taxonomy(text):
    """The vertices of a printed taxonomy, TOP first and BOTTOM last: a list
    of (members, parent samples), members[0] being the vertex's sample."""
    lines = text.splitlines()
    starts = [i for i, l in enumerate(lines) if l.startswith('"entry" {')]
    vertices = []
    for line in lines[starts[0] + 1 if starts else 0:]:
        line = line.strip()
        braces = line.find("{")
        if braces < 0 or not line.startswith(('"', '("')):
            continue
        members = QUOTED.findall(line[:braces])
        tail = line[braces:]
        parents = QUOTED.findall(tail[:tail.find("}") + 1])
        vertices.append((members, parents))
    return vertices


def taxonomy_records(vertices, individuals=frozenset()):
    """The classification records of a taxonomy: every member of a class gets
    a SUB line to every member of each direct parent class (owl:Thing and its
    equivalents for the top class), satisfiable equivalents EQUIV lines, the
    bottom class's members UNSAT lines. A realised taxonomy also holds the
    individuals, which are no classes: they are left out."""
    if len(vertices) < 2:
        raise ValueError("a taxonomy has at least its top and bottom class")
    classes = lambda members: [m for m in members if m not in individuals]
    (top, _), (bottom, _) = vertices[0], vertices[-1]
    # each class by the sample that parent lists name it with
    names = {top[0]: [THING] + classes(top[1:])}
    for members, _ in vertices[1:-1]:
        names[members[0]] = classes(members)
    records = {f"UNSAT\t{m}" for m in classes(bottom[1:])}
    for group in names.values():
        records |= {"EQUIV\t%s\t%s" % tuple(sorted((a, b)))
                    for i, a in enumerate(group) for b in group[i + 1:]}
    for members, parents in vertices[1:-1]:
        for parent in parents:
            records |= {f"SUB\t{m}\t{p}"
                        for m in names[members[0]] for p in names.get(parent, [])}
    return records


LISP_INDIVIDUAL = re.compile(r"\(defindividual\s+(\|[^|]*\||[^\s()]+)")


def lisp_individuals(text):
    """The names that a Lisp knowledge base declares as individuals."""
    return {m.group(1).strip("|") for m in LISP_INDIVIDUAL.finditer(text)}


def tsv_records(text):
    """The records of a classification printed as tab-separated lines."""
    return {l.rstrip("\r") for l in text.splitlines() if l.strip()}


def compare(got, expected):
    """(missing, unexpected): records expected but not got, and the reverse."""
    return sorted(expected - got), sorted(got - expected)


def answer_mark(got, expected):
    """The answer column of a table: `same`, `differs -M +U` or `-` (no
    expectation)."""
    if expected is None or got is None:
        return "-"
    missing, extra = compare(got, expected)
    if not missing and not extra:
        return "same"
    return f"differs -{len(missing)} +{len(extra)}"


# Konclude tries each syntax in turn and logs the misses as errors even when
# another reader then succeeds
KONCLUDE_PROBES = re.compile(r"OWL2/XML Ontology node not found")
KONCLUDE_FATAL = re.compile(r"All parsers failed|File '.*' not found|Could(n't| not) (open|load|read) ")
KONCLUDE_DONE = re.compile(r"Finished class classification|Finished \(lazy\) realization|"
                           r"Query 'Unnamed\w+Query' processed")


def konclude_verdict(log):
    """(failure text or None, number of constructs Konclude skipped): a run
    failed when it could not read its input or did not get to the end of its
    query; other error lines say what its lenient reading left out."""
    errors = [l for l in log.splitlines() if "{error}" in l]
    if any(KONCLUDE_FATAL.search(l) for l in errors):
        return "input not read", 0
    if not KONCLUDE_DONE.search(log):
        return "did not finish", 0
    return None, sum(1 for l in errors if not KONCLUDE_PROBES.search(l))
