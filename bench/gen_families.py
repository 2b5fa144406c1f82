#!/usr/bin/env python3
"""Generated knowledge-base families for measuring growth.

    gen_families.py FAMILY N  > kb.lisp

prints one member of FAMILY at size N as a Lisp-syntax knowledge base.
Each family is one function taking N; FAMILIES maps names to them."""
import argparse
import sys


def family_abox(n):
    """n people in a chain of `knows` assertions, one employer per ten people,
    domains, ranges and defined concepts that realisation has to find:
    every person is an Employee (domain of worksFor) and a Knower; every
    organisation an Employer (range of worksFor, defined by an inverse
    existential); people known by someone are Known; every tenth person is a
    Student, and so a WorkingStudent."""
    out = [
        "(defprimconcept Person)",
        "(defprimconcept Organisation)",
        "(defprimconcept Student Person)",
        "(disjoint Person Organisation)",
        "(defprimrole knows)",
        "(domain knows Person)",
        "(range knows Person)",
        "(defprimrole worksFor)",
        "(domain worksFor Person)",
        "(range worksFor Organisation)",
        "(defconcept Employee (and Person (some worksFor Organisation)))",
        "(defconcept Employer (and Organisation (some (inv worksFor) Person)))",
        "(defconcept Knower (and Person (some knows Person)))",
        "(defconcept Known (and Person (some (inv knows) Person)))",
        "(defconcept WorkingStudent (and Student Employee))",
    ]
    orgs = max(1, n // 10)
    for j in range(orgs):
        out.append(f"(defindividual o{j})")
    for i in range(n):
        out.append(f"(defindividual p{i})")
    for i in range(n):
        if i + 1 < n:
            out.append(f"(related p{i} knows p{i + 1})")
        out.append(f"(related p{i} worksFor o{i % orgs})")
        if i % 10 == 0:
            out.append(f"(instance p{i} Student)")
    return "\n".join(out) + "\n"


def family_numbers(n):
    """at-least n against at-most 2: unsatisfiable by counting alone for
    every n > 2, once unqualified, once through a role and a filler that
    are only told to be below the at-most's."""
    return "\n".join([
        "(defprimrole S)",
        "(defprimrole R)",
        "(implies_r R S)",
        "(defprimconcept D)",
        "(defprimconcept C D)",
        f"(defconcept Many (and (at-least {n} R) (at-most 2 R)))",
        f"(defconcept ManyQualified (and (at-least {n} R C) (at-most 2 S D)))",
    ]) + "\n"


FAMILIES = {
    "abox": family_abox,
    "numbers": family_numbers,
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
