#!/usr/bin/env python3
"""Generated knowledge-base families for measuring growth.

    gen_families.py FAMILY N  > kb.lisp

prints one member of FAMILY at size N as a Lisp-syntax knowledge base.
Each family is one function taking N; FAMILIES maps names to them."""
import argparse
import sys


def family_transitive_chain(n):
    """A_i below (some R A_i+1) and (all R B_i) for i = 1..n, R transitive,
    and every element with an R-successor in A_1: every node along a path
    collects the B_j of all its R-ancestors, so no two labels on a path are
    equal and ancestor blocking waits for the labels to stop growing."""
    out = ["(defprimrole R)", "(transitive R)", "(defprimconcept A1)"]
    for i in range(1, n + 1):
        out.append(f"(defprimconcept A{i + 1})")
        out.append(f"(defprimconcept B{i})")
    for i in range(1, n + 1):
        out.append(f"(implies A{i} (and (some R A{i + 1}) (all R B{i})))")
    out.append("(implies *TOP* (some R A1))")
    return "\n".join(out) + "\n"


def family_top_existentials(n):
    """every element has an r_i-successor in A_i for each i < n: each
    successor repeats the same n existentials, so the graph is a tree of
    branching factor n unless any earlier node may block a later one."""
    out = []
    for i in range(n):
        out.append(f"(defprimrole r{i})")
        out.append(f"(defprimconcept A{i})")
    somes = " ".join(f"(some r{i} A{i})" for i in range(n))
    out.append(f"(implies *TOP* (and {somes}))")
    return "\n".join(out) + "\n"


def family_nestdef(n):
    """definitions nested n deep: D_i is A_i with an R-successor in D_i-1,
    E_i the same with B_i below A_i, so E_i is below D_i and every test
    expands a chain of i definitions."""
    out = ["(defprimrole R)", "(defprimconcept A0)", "(defprimconcept B0 A0)",
           "(defconcept D0 A0)", "(defconcept E0 B0)"]
    for i in range(1, n + 1):
        out.append(f"(defprimconcept A{i})")
        out.append(f"(defprimconcept B{i} A{i})")
        out.append(f"(defconcept D{i} (and A{i} (some R D{i - 1})))")
        out.append(f"(defconcept E{i} (and B{i} (some R E{i - 1})))")
    return "\n".join(out) + "\n"


FAMILIES = {
    "transitive-chain": family_transitive_chain,
    "top-existentials": family_top_existentials,
    "nestdef": family_nestdef,
}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("family", choices=sorted(FAMILIES))
    p.add_argument("n", type=int)
    args = p.parse_args()
    if args.n < 1:
        p.error("N must be positive")
    sys.stdout.write(FAMILIES[args.family](args.n))


if __name__ == "__main__":
    main()
