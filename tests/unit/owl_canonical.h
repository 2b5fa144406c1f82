// A canonical text of every axiom (annotation axioms too, which the functional
// writer's canonical form leaves out) for the RDF reader's tables of small
// documents: functional-style
// terms with full IRIs, operands of the symmetric constructs (intersections,
// equivalences, disjointness, same and different individuals, key sets)
// sorted and made unique, so that two documents saying the same thing in a
// different order or syntax give the same set of lines.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "OwlModel.h"

namespace owl::canon {

struct Canonical {
	const Ontology& ont;
	bool hideBlankLabels = false;  // compare across documents: blank-node labels differ

	static bool symmetric(ExprKind k) {
		return k == ExprKind::ObjectIntersectionOf || k == ExprKind::ObjectUnionOf || k == ExprKind::ObjectOneOf ||
		       k == ExprKind::DataIntersectionOf || k == ExprKind::DataUnionOf || k == ExprKind::DataOneOf;
	}
	static bool symmetric(AxiomKind k) {
		switch (k) {
		case AxiomKind::EquivalentClasses:
		case AxiomKind::DisjointClasses:
		case AxiomKind::EquivalentObjectProperties:
		case AxiomKind::DisjointObjectProperties:
		case AxiomKind::EquivalentDataProperties:
		case AxiomKind::DisjointDataProperties:
		case AxiomKind::SameIndividual:
		case AxiomKind::DifferentIndividuals:
		case AxiomKind::InverseObjectProperties:
			return true;
		default:
			return false;
		}
	}

	static std::string joined(std::vector<std::string> parts, bool sortThem) {
		if (sortThem) {
			std::sort(parts.begin(), parts.end());
			parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
		}
		std::string out;
		for (const std::string& p : parts)
			out += ' ' + p;
		return out;
	}

	std::string text(ExprId id) const {
		const Expr& e = ont.expr(id);
		switch (e.kind) {
		case ExprKind::Class:
		case ExprKind::Datatype:
		case ExprKind::ObjectProperty:
		case ExprKind::DataProperty:
		case ExprKind::AnnotationProperty:
		case ExprKind::NamedIndividual:
		case ExprKind::Iri:
			return '<' + ont.iri(e.iri) + '>';
		case ExprKind::AnonymousIndividual:
			return hideBlankLabels ? std::string("_:blank") : ont.iri(e.iri);
		case ExprKind::Literal:
			return '"' + e.text + '"' + (e.lang.empty() ? "^^<" + ont.iri(e.iri) + '>' : '@' + e.lang);
		default:
			break;
		}
		std::vector<std::string> parts;
		for (ExprId a : e.args)
			parts.push_back(text(a));
		std::string head(exprKindName(e.kind));
		head += '(';
		bool counted = e.kind == ExprKind::ObjectMinCardinality || e.kind == ExprKind::ObjectMaxCardinality ||
		               e.kind == ExprKind::ObjectExactCardinality || e.kind == ExprKind::DataMinCardinality ||
		               e.kind == ExprKind::DataMaxCardinality || e.kind == ExprKind::DataExactCardinality;
		if (counted)
			head += std::to_string(e.cardinality);
		std::string body = joined(parts, symmetric(e.kind));
		return head + (counted ? body : body.substr(body.empty() ? 0 : 1)) + ')';
	}

	std::string text(const Axiom& a) const {
		std::vector<std::string> parts;
		for (ExprId id : a.args)
			parts.push_back(text(id));
		std::string head(axiomKindName(a.kind));
		if (a.kind == AxiomKind::DisjointUnion && !parts.empty()) {
			std::string first = parts.front();
			parts.erase(parts.begin());
			return head + '(' + first + joined(parts, true) + ')';
		}
		if (a.kind == AxiomKind::HasKey && !parts.empty()) {
			std::string cls = parts.front();
			std::vector<std::string> objects(parts.begin() + 1, parts.begin() + 1 + a.keyObjectCount);
			std::vector<std::string> data(parts.begin() + 1 + a.keyObjectCount, parts.end());
			return head + '(' + cls + " (" + joined(objects, true) + " ) (" + joined(data, true) + " ))";
		}
		std::string body = joined(parts, symmetric(a.kind));
		return head + '(' + body.substr(body.empty() ? 0 : 1) + ')';
	}
};

}  // namespace owl::canon
