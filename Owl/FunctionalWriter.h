// Writes the structural model in the OWL 2 functional syntax, and gives a
// canonical text of an ontology's logical axioms for comparing what two
// readers made of one document.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "OwlModel.h"

namespace owl {

// A complete document that readFunctional reads back to the same axioms:
// Ontology(<iri> <version> Import(...)... axioms...), every IRI in full.
// Axiom annotations are not kept by the model, so they are not written; a rule
// is written as an empty DLSafeRule (the model keeps no atoms). An IRI that is
// not absolute (a relative IRI left unresolved) is written as it is and will
// not read back.
void writeFunctional(const Ontology& ontology, std::ostream& out);

// one axiom on one line, IRIs in full
std::string axiomToFunctional(const Ontology& ontology, const Axiom& axiom);
std::string exprToFunctional(const Ontology& ontology, ExprId expr);

// The logical axioms (isLogical) as sorted, duplicate-free lines, each axiom
// in a canonical form: operands of every n-ary set construct sorted
// (EquivalentClasses, DisjointClasses, DisjointUnion after its class, the
// equivalent/disjoint/inverse property axioms, SameIndividual,
// DifferentIndividuals, HasKey within each group, ObjectIntersectionOf,
// ObjectUnionOf, ObjectOneOf, DataIntersectionOf, DataUnionOf, DataOneOf, the
// facets of DatatypeRestriction), language tags written without a datatype,
// and anonymous individuals renamed _:b1, _:b2, ... by first occurrence.
// Limits: the comparison is structural, not logical (EquivalentClasses(A B) is
// not two SubClassOf; nested intersections are not flattened; duplicate
// operands are not merged; literals are compared by lexical form, so "01" and
// "1" as xsd:integer differ). Anonymous individuals are named in the order the
// sorted text meets them, with each of them first written as "_:"; where two
// axioms or operands differ only in which anonymous individual they name, that
// order, and with it the names, can depend on the document's order.
std::vector<std::string> canonicalLogicalAxioms(const Ontology& ontology);

}  // namespace owl
