#!/usr/bin/env python3
"""Generated knowledge bases whose size is a parameter, to measure how the
reasoners grow: `gen_families.py FAMILY N [--ofn]` prints the family's KB of
size N in our Lisp syntax, or with --ofn the same KB in OWL functional
syntax (for Konclude).

Each family is one function building the KB as a list of axioms over a small
expression form; the two writers below print that one list, so both syntaxes
always say the same thing.

Expressions: a name (str), TOP, ("and", [..]), ("or", [..]), ("not", C),
("some", R, C), ("all", R, C), ("atleast", n, R[, C]), ("atmost", n, R[, C]).
Axioms: ("class", A), ("role", R), ("transitive", R), ("subrole", R, S),
("domain", R, C), ("range", R, C), ("sub", C, D), ("equiv", A, C),
("disjoint", A, B), ("individual", a), ("type", a, C), ("related", a, R, b)."""
import argparse
import sys

TOP = ("top",)


def transitive_chain(n):
    """A_i ⊑ ∃R.A_{i+1} ⊓ ∀R.B_i (i = 1..n), R transitive, ⊤ ⊑ ∃R.A_1: every
    node of the model sees all the ∀R.B_i of its R-ancestors, so labels along
    a path keep growing and ancestor blocking waits long."""
    kb = [("role", "R"), ("transitive", "R")]
    kb += [("class", f"A{i}") for i in range(1, n + 2)]
    kb += [("class", f"B{i}") for i in range(1, n + 1)]
    kb += [("sub", f"A{i}", ("and", [("some", "R", f"A{i + 1}"), ("all", "R", f"B{i}")]))
           for i in range(1, n + 1)]
    kb.append(("sub", TOP, ("some", "R", "A1")))
    return kb


def top_existentials(n):
    """⊤ ⊑ ∃r0.A0 ⊓ … ⊓ ∃r(n-1).A(n-1): every node has n successors, each
    with n successors of its own."""
    kb = [("role", f"r{i}") for i in range(n)] + [("class", f"A{i}") for i in range(n)]
    kb.append(("sub", TOP, ("and", [("some", f"r{i}", f"A{i}") for i in range(n)])))
    return kb


def told_chain(n):
    """A1 ⊑ A2 ⊑ … ⊑ An: a plain told chain, each concept below all the
    ones after it (n(n-1)/2 subsumptions), one direct parent each."""
    kb = [("class", f"A{i}") for i in range(1, n + 1)]
    kb += [("sub", f"A{i}", f"A{i + 1}") for i in range(1, n)]
    return kb


def abox(n):
    """n individuals in families of three generations (grandparent, parent,
    child; the families linked by `knows`), with role domains and ranges and
    defined concepts, to be realised. Each individual of a family gets a
    different set of defined types. The definitions are existential, so
    every type follows from the ABox's own completion."""
    kb = abox_tbox()
    kb += [("class", "Grandfather"),
           ("equiv", "Grandfather", ("and", ["Male", "Grandparent"]))]
    return kb + abox_assertions(n)


def abox_forall(n):
    """The `abox` family with a universally defined concept as well,
    ParentOfSons ≡ Parent ⊓ ∀hasChild.Male, which no individual is an
    instance of (the ABox is open), so each non-instance takes a test."""
    kb = abox_tbox()
    kb += [("class", "ParentOfSons"),
           ("equiv", "ParentOfSons", ("and", ["Parent", ("all", "hasChild", "Male")]))]
    return kb + abox_assertions(n)


def abox_disjunctive(n):
    """n individuals in an R-chain, each A or B, with A ⊑ E, B ⊑ E, C ≡ A ⊔ B
    and D ≡ C ⊓ ∃R.C. Every individual is an E by a case analysis of its
    disjunction, which no single model of the ABox shows: two models that
    chose differently show it together."""
    return disjunctive_chain(n, ["A", "B"])


def abox_disjunctive3(n):
    """The same with three disjuncts, A, B or G: two models leave every
    individual's E open, so each is a fresh test over the whole ABox.
    Realisation is quadratic, and the tests are independent of each other,
    the work parallel realisation spreads over the threads."""
    return disjunctive_chain(n, ["A", "B", "G"])


def disjunctive_chain(n, disjuncts):
    kb = [("class", "E")] + [("class", d) for d in disjuncts] + [("role", "R"), ("class", "C"), ("class", "D")]
    kb += [("sub", d, "E") for d in disjuncts]
    kb += [("equiv", "C", ("or", disjuncts)),
           ("equiv", "D", ("and", ["C", ("some", "R", "C")]))]
    people = [f"i{k}" for k in range(n)]
    kb += [("individual", p) for p in people]
    kb += [("type", p, ("or", disjuncts)) for p in people]
    kb += [("related", people[k - 1], "R", people[k]) for k in range(1, n)]
    return kb


def abox_tbox():
    kb = [("class", c) for c in ("Person", "Male", "Female", "Parent", "Mother",
                                 "Father", "Grandparent")]
    kb += [("role", r) for r in ("hasChild", "hasSon", "hasDaughter", "knows")]
    kb += [("sub", "Male", "Person"), ("sub", "Female", "Person"), ("disjoint", "Male", "Female"),
           ("subrole", "hasSon", "hasChild"), ("subrole", "hasDaughter", "hasChild"),
           ("domain", "hasChild", "Person"), ("range", "hasChild", "Person"),
           ("range", "hasSon", "Male"), ("range", "hasDaughter", "Female"),
           ("domain", "knows", "Person"),
           ("equiv", "Parent", ("and", ["Person", ("some", "hasChild", "Person")])),
           ("equiv", "Mother", ("and", ["Female", "Parent"])),
           ("equiv", "Father", ("and", ["Male", "Parent"])),
           ("equiv", "Grandparent", ("and", ["Person", ("some", "hasChild", "Parent")]))]
    return kb


def abox_assertions(n):
    """Individuals i0..i(n-1), three to a family: the grandparent Male or
    Female by turns, a son, and his son or daughter; each grandparent knows
    the previous family's."""
    people = [f"i{k}" for k in range(n)]
    kb = [("individual", p) for p in people]
    for k in range(0, n - 2, 3):
        grand, parent, child = people[k:k + 3]
        kb.append(("type", grand, "Female" if k % 2 else "Male"))
        kb.append(("related", grand, "hasSon", parent))
        kb.append(("related", parent, "hasDaughter" if k % 2 else "hasSon", child))
        if k >= 3:
            kb.append(("related", grand, "knows", people[k - 3]))
    return kb


def numbers(n):
    """Test ≡ (≥ n R) ⊓ (≤ 2 R): unsatisfiable for n > 2, where the answer is
    a comparison of the two numbers."""
    return [("role", "R"), ("class", "Test"),
            ("equiv", "Test", ("and", [("atleast", n, "R"), ("atmost", 2, "R")]))]


def nestdef(n):
    """Definitions nested n deep: E_0 ≡ A, D_0 ≡ A ⊓ B, E_i ≡ A ⊓ ∃R.E_{i-1},
    D_i ≡ A ⊓ ∃R.D_{i-1}. The E_i form a chain (E_i ⊑ E_j for j ≤ i) and
    D_i ⊑ E_i, each subsumption test unfolding i levels."""
    kb = [("role", "R"), ("class", "A"), ("class", "B")]
    kb += [("class", f"{c}{i}") for i in range(n + 1) for c in "DE"]
    kb += [("equiv", "E0", "A"), ("equiv", "D0", ("and", ["A", "B"]))]
    for i in range(1, n + 1):
        kb.append(("equiv", f"E{i}", ("and", ["A", ("some", "R", f"E{i - 1}")])))
        kb.append(("equiv", f"D{i}", ("and", ["A", ("some", "R", f"D{i - 1}")])))
    return kb


def numbers_qualified(n):
    """(≥ n R.C) ⊓ (≤ 2 S.D) with R ⊑ S and C ⊑ D told: unsatisfiable for
    n > 2 by comparing the numbers, once the role and filler hierarchies
    are taken into account."""
    return [("role", "S"), ("role", "R"), ("subrole", "R", "S"),
            ("class", "D"), ("class", "C"), ("sub", "C", "D"), ("class", "Test"),
            ("equiv", "Test", ("and", [("atleast", n, "R", "C"), ("atmost", 2, "S", "D")]))]


# name -> (builder, what is asked of the KB: classification or realisation)
FAMILIES = {
    "transitive-chain": (transitive_chain, "classification"),
    "top-existentials": (top_existentials, "classification"),
    "told-chain": (told_chain, "classification"),
    "abox": (abox, "realization"),
    "abox-forall": (abox_forall, "realization"),
    "abox-disjunctive": (abox_disjunctive, "realization"),
    "abox-disjunctive3": (abox_disjunctive3, "realization"),
    "numbers": (numbers, "classification"),
    "numbers-qualified": (numbers_qualified, "classification"),
    "nestdef": (nestdef, "classification"),
}


# -- the Lisp writer

def lisp_concept(c):
    if isinstance(c, str):
        return c
    op = c[0]
    if op == "top":
        return "TOP"
    if op in ("and", "or"):
        return f"({op} " + " ".join(lisp_concept(x) for x in c[1]) + ")"
    if op == "not":
        return f"(not {lisp_concept(c[1])})"
    if op in ("some", "all"):
        return f"({op} {c[1]} {lisp_concept(c[2])})"
    if op in ("atleast", "atmost"):
        filler = f" {lisp_concept(c[3])}" if len(c) > 3 else ""
        return f"({'at-least' if op == 'atleast' else 'at-most'} {c[1]} {c[2]}{filler})"
    raise ValueError(f"unknown expression {c!r}")


def to_lisp(kb):
    out = []
    for ax in kb:
        kind, args = ax[0], ax[1:]
        if kind == "class":
            out.append(f"(defprimconcept {args[0]})")
        elif kind == "role":
            out.append(f"(defprimrole {args[0]})")
        elif kind == "transitive":
            out.append(f"(transitive {args[0]})")
        elif kind == "subrole":
            out.append(f"(implies_r {args[0]} {args[1]})")
        elif kind in ("domain", "range"):
            out.append(f"({kind} {args[0]} {lisp_concept(args[1])})")
        elif kind == "sub":
            out.append(f"(implies {lisp_concept(args[0])} {lisp_concept(args[1])})")
        elif kind == "equiv":
            out.append(f"(equal_c {args[0]} {lisp_concept(args[1])})")
        elif kind == "disjoint":
            out.append(f"(disjoint {args[0]} {args[1]})")
        elif kind == "individual":
            out.append(f"(defindividual {args[0]})")
        elif kind == "type":
            out.append(f"(instance {args[0]} {lisp_concept(args[1])})")
        elif kind == "related":
            out.append(f"(related {args[0]} {args[1]} {args[2]})")
        else:
            raise ValueError(f"unknown axiom {ax!r}")
    return "\n".join(out) + "\n"


# -- the OWL functional-syntax writer

def ofn_concept(c):
    if isinstance(c, str):
        return f":{c}"
    op = c[0]
    if op == "top":
        return "owl:Thing"
    if op in ("and", "or"):
        name = "ObjectIntersectionOf" if op == "and" else "ObjectUnionOf"
        return f"{name}(" + " ".join(ofn_concept(x) for x in c[1]) + ")"
    if op == "not":
        return f"ObjectComplementOf({ofn_concept(c[1])})"
    if op in ("some", "all"):
        name = "ObjectSomeValuesFrom" if op == "some" else "ObjectAllValuesFrom"
        return f"{name}(:{c[1]} {ofn_concept(c[2])})"
    if op in ("atleast", "atmost"):
        name = "ObjectMinCardinality" if op == "atleast" else "ObjectMaxCardinality"
        filler = f" {ofn_concept(c[3])}" if len(c) > 3 else ""
        return f"{name}({c[1]} :{c[2]}{filler})"
    raise ValueError(f"unknown expression {c!r}")


def to_ofn(kb):
    out = ["Prefix(:=<urn:kb#>)", "Prefix(owl:=<http://www.w3.org/2002/07/owl#>)",
           "Ontology(<urn:kb>"]
    for ax in kb:
        kind, args = ax[0], ax[1:]
        if kind == "class":
            out.append(f"Declaration(Class(:{args[0]}))")
        elif kind == "role":
            out.append(f"Declaration(ObjectProperty(:{args[0]}))")
        elif kind == "transitive":
            out.append(f"TransitiveObjectProperty(:{args[0]})")
        elif kind == "subrole":
            out.append(f"SubObjectPropertyOf(:{args[0]} :{args[1]})")
        elif kind == "domain":
            out.append(f"ObjectPropertyDomain(:{args[0]} {ofn_concept(args[1])})")
        elif kind == "range":
            out.append(f"ObjectPropertyRange(:{args[0]} {ofn_concept(args[1])})")
        elif kind == "sub":
            out.append(f"SubClassOf({ofn_concept(args[0])} {ofn_concept(args[1])})")
        elif kind == "equiv":
            out.append(f"EquivalentClasses(:{args[0]} {ofn_concept(args[1])})")
        elif kind == "disjoint":
            out.append(f"DisjointClasses(:{args[0]} :{args[1]})")
        elif kind == "individual":
            out.append(f"Declaration(NamedIndividual(:{args[0]}))")
        elif kind == "type":
            out.append(f"ClassAssertion({ofn_concept(args[1])} :{args[0]})")
        elif kind == "related":
            out.append(f"ObjectPropertyAssertion(:{args[1]} :{args[0]} :{args[2]})")
        else:
            raise ValueError(f"unknown axiom {ax!r}")
    out.append(")")
    return "\n".join(out) + "\n"


def generate(family, n, ofn=False):
    builder, _ = FAMILIES[family]
    kb = builder(n)
    return to_ofn(kb) if ofn else to_lisp(kb)


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("family", choices=sorted(FAMILIES))
    p.add_argument("n", type=int, help="the size")
    p.add_argument("--ofn", action="store_true", help="OWL functional syntax instead of Lisp")
    args = p.parse_args(argv)
    if args.n < 1:
        p.error("the size must be at least 1")
    sys.stdout.write(generate(args.family, args.n, args.ofn))


if __name__ == "__main__":
    main()
