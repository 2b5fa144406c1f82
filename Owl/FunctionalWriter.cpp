/*
 * Renders expressions and axioms as functional syntax, with entities as full IRIs in angle
 * brackets, so the output needs no prefix declarations. One Renderer serves two modes: plain
 * output keeps operand order and labels, while canonical output sorts operands that form sets and
 * leaves anonymous individuals unnamed. canonicalLogicalAxioms then sorts the axioms, hands out
 * names and sorts again; naming must come after the first sort, or the names would influence it.
 */
#include "FunctionalWriter.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace owl {

namespace {

// A rendered expression or axiom; in canonical mode each anonymous individual
// is written as a bare "_:" and listed with its offset, so that operands can be
// sorted before the individuals get their names.
struct Part {
	std::string text;
	std::vector<std::pair<size_t, IriId>> anonymous;
};

void append(Part& out, const Part& part) {
	// Offsets are relative to the part's own text, so they are shifted by the length `out` has
	// before that text is added: offset 0 appended to "A(" becomes 2. The list stays in ascending
	// order.
	for (const auto& [offset, id] : part.anonymous)
		out.anonymous.emplace_back(out.text.size() + offset, id);
	out.text += part.text;
}

// The first `from` parts keep their places. Parts with equal text keep their input order; they may
// still stand for different individuals, since each of those reads "_:".
void sortParts(std::vector<Part>& parts, size_t from) {
	std::stable_sort(parts.begin() + static_cast<std::ptrdiff_t>(from), parts.end(),
	                 [](const Part& a, const Part& b) { return a.text < b.text; });
}

// NAME(part part ...), with `lead` (a cardinality) before the operands
Part constructed(std::string_view name, const std::string& lead, const std::vector<Part>& parts) {
	Part out;
	out.text.assign(name);
	out.text += '(';
	out.text += lead;
	for (size_t i = 0; i < parts.size(); ++i) {
		if (i != 0 || !lead.empty())
			out.text += ' ';
		append(out, parts[i]);
	}
	out.text += ')';
	return out;
}

bool isSetExpression(ExprKind k) {
	switch (k) {
	case ExprKind::ObjectIntersectionOf:
	case ExprKind::ObjectUnionOf:
	case ExprKind::ObjectOneOf:
	case ExprKind::DataIntersectionOf:
	case ExprKind::DataUnionOf:
	case ExprKind::DataOneOf:
		return true;
	default:
		return false;
	}
}


// the axioms whose operands (from which one) form a set
size_t setAxiomFrom(AxiomKind k) {
	switch (k) {
	case AxiomKind::EquivalentClasses:
	case AxiomKind::DisjointClasses:
	case AxiomKind::EquivalentObjectProperties:
	case AxiomKind::DisjointObjectProperties:
	case AxiomKind::InverseObjectProperties:
	case AxiomKind::EquivalentDataProperties:
	case AxiomKind::DisjointDataProperties:
	case AxiomKind::SameIndividual:
	case AxiomKind::DifferentIndividuals:
		return 0;
	// Operand 0 is the class that the union defines, so it must stay first.
	case AxiomKind::DisjointUnion:
		return 1;
	// SIZE_MAX means no sorting by this route. HasKey ends here too, because axiom() groups its
	// operands separately.
	default:
		return SIZE_MAX;
	}
}

class Renderer {
public:
	Renderer(const Ontology& ontology, bool canonical) : ont_(ontology), canonical_(canonical) {}

	// Depth-first over an explicit stack: expressions may nest as deep as the
	// readers allow. Text goes straight into the parent's text, except below a
	// node whose operands are sorted (canonical mode only): those operands are
	// written into slots of their own, then sorted and appended.
	Part expr(ExprId root) {
		Part out;
		struct Step {
			ExprId id;
			Part* target;
			size_t nextArg = 0;
			std::vector<Part> slots;  // one per operand, where they are sorted
		};
		// Targets point to `out` or into the slots of steps further down. Growing this vector
		// moves the steps, but a moved vector keeps its heap buffer, so the pointers stay valid.
		// Slots must therefore not be resized once a child has been pushed.
		std::vector<Step> steps;
		steps.push_back(Step{root, &out, 0, {}});
		while (!steps.empty()) {
			Step& step = steps.back();
			const Expr& e = ont_.expr(step.id);
			// Relies on the enum placing the kinds written by leaf() up to and including Literal.
			if (e.kind <= ExprKind::Literal) {
				append(*step.target, leaf(e));
				steps.pop_back();
				continue;
			}
			// First visit to this node. One without operands is opened and closed in the same
			// pass, so its name is not written twice.
			if (step.nextArg == 0) {
				Part& target = *step.target;
				target.text += exprKindName(e.kind);
				target.text += '(';
				if (isCardinality(e.kind))
					target.text += std::to_string(e.cardinality) + (e.args.empty() ? "" : " ");
				if (sortsOperands(e.kind))
					step.slots.resize(e.args.size());
			}
			if (step.nextArg < e.args.size()) {
				size_t i = step.nextArg++;
				// Operands with slots get no space here; appendSorted adds the spaces once the
				// order is known.
				Part* target = step.slots.empty() ? step.target : &step.slots[i];
				if (step.slots.empty() && i != 0)
					target->text += ' ';
				ExprId child = e.args[i];
				steps.push_back(Step{child, target, 0, {}});  // `step` may move now
				continue;
			}
			// The operands are complete by now, since each was pushed above this step and popped
			// when done.
			if (!step.slots.empty())
				appendSorted(*step.target, e.kind, std::move(step.slots));
			step.target->text += ')';
			steps.pop_back();
		}
		return out;
	}

	Part axiom(const Axiom& a) {
		if (a.kind == AxiomKind::Rule)
			return Part{"DLSafeRule(Body() Head())", {}};
		std::vector<Part> parts;
		parts.reserve(a.args.size());
		for (ExprId arg : a.args)
			parts.push_back(a.kind == AxiomKind::Declaration ? declared(arg) : expr(arg));
		if (a.kind == AxiomKind::HasKey)
			parts = keyGroups(a, std::move(parts));
		else if (size_t from = setAxiomFrom(a.kind); canonical_ && from != SIZE_MAX)
			sortParts(parts, from);
		return constructed(axiomKindName(a.kind), "", parts);
	}

private:
	Part leaf(const Expr& e) {
		switch (e.kind) {
		case ExprKind::AnonymousIndividual: {
			// Offset 0 is where the "_:" starts; the name is later put in after these two
			// characters.
			if (canonical_)
				return Part{"_:", {{0, e.iri}}};
			const std::string& label = ont_.iri(e.iri);
			return Part{label.rfind("_:", 0) == 0 ? label : "_:" + label, {}};
		}
		case ExprKind::Literal: {
			Part out{"\"", {}};
			// The tokenizer accepts just these two escapes, so other characters, line breaks
			// included, are written as they are.
			for (char c : e.text) {
				if (c == '"' || c == '\\')
					out.text += '\\';
				out.text += c;
			}
			out.text += '"';
			if (!e.lang.empty())
				out.text += "@" + e.lang;
			else
				out.text += "^^<" + ont_.iri(e.iri) + ">";
			return out;
		}
		default:
			return Part{"<" + ont_.iri(e.iri) + ">", {}};
		}
	}

	Part declared(ExprId entity) {
		const Expr& e = ont_.expr(entity);
		return constructed(exprKindName(e.kind), "", {leaf(e)});
	}

	bool sortsOperands(ExprKind k) const {
		return canonical_ && (isSetExpression(k) || k == ExprKind::DatatypeRestriction);
	}

	// the operands of a set construct sorted; the facet-value pairs of a
	// datatype restriction sorted after its datatype
	void appendSorted(Part& target, ExprKind kind, std::vector<Part> parts) {
		size_t from = 0;
		if (kind == ExprKind::DatatypeRestriction) {
			std::vector<Part> pairs{std::move(parts[0])};
			// Parts D f1 v1 f2 v2 become D, "f1 v1", "f2 v2". Joining before the sort keeps each
			// value with its facet.
			for (size_t i = 1; i + 1 < parts.size(); i += 2) {
				Part pair = std::move(parts[i]);
				pair.text += ' ';
				append(pair, parts[i + 1]);
				pairs.push_back(std::move(pair));
			}
			parts = std::move(pairs);
			from = 1;
		}
		sortParts(parts, from);
		for (size_t i = 0; i < parts.size(); ++i) {
			if (i != 0)
				target.text += ' ';
			append(target, parts[i]);
		}
	}

	// HasKey(C (P...) (R...))
	std::vector<Part> keyGroups(const Axiom& a, std::vector<Part> parts) {
		// Operand 0 is the class, followed by keyObjectCount object properties and then the data
		// properties. With four parts and a count of 2, split is 3 and the groups are [1,3) and
		// [3,4).
		size_t split = std::min(parts.size(), size_t(1) + a.keyObjectCount);
		std::vector<Part> out;
		if (!parts.empty())
			out.push_back(std::move(parts[0]));
		for (auto [from, to] : {std::pair{size_t(1), split}, std::pair{split, parts.size()}}) {
			// With no parts at all, split is 0 while `from` is 1; the min turns that into an empty
			// range. An empty group is still written, as "()".
			std::vector<Part> group(std::make_move_iterator(parts.begin() + std::ptrdiff_t(std::min(from, to))),
			                        std::make_move_iterator(parts.begin() + std::ptrdiff_t(to)));
			if (canonical_)
				sortParts(group, 0);
			Part text = constructed("", "", group);
			out.push_back(std::move(text));
		}
		return out;
	}

	const Ontology& ont_;
	bool canonical_;
};

}  // namespace

std::string exprToFunctional(const Ontology& ontology, ExprId expr) {
	return Renderer(ontology, false).expr(expr).text;
}

std::string axiomToFunctional(const Ontology& ontology, const Axiom& axiom) {
	return Renderer(ontology, false).axiom(axiom).text;
}

void writeFunctional(const Ontology& ontology, std::ostream& out) {
	out << "Ontology(";
	if (!ontology.ontologyIri.empty()) {
		out << '<' << ontology.ontologyIri << '>';
		if (!ontology.versionIri.empty())
			out << " <" << ontology.versionIri << '>';
	}
	out << '\n';
	for (const std::string& import : ontology.imports)
		out << "Import(<" << import << ">)\n";
	Renderer renderer(ontology, false);
	for (const Axiom& axiom : ontology.axioms())
		out << renderer.axiom(axiom).text << '\n';
	out << ")\n";
}

std::vector<std::string> canonicalLogicalAxioms(const Ontology& ontology) {
	Renderer renderer(ontology, true);
	std::vector<Part> parts;
	for (const Axiom& axiom : ontology.axioms())
		if (isLogical(axiom.kind))
			parts.push_back(renderer.axiom(axiom));
	// Sorted while individuals still read "_:", so their ids and labels have no part in the
	// comparison.
	sortParts(parts, 0);
	// name the anonymous individuals in the order the sorted text meets them
	std::unordered_map<IriId, size_t> names;
	std::vector<std::string> lines;
	lines.reserve(parts.size());
	for (Part& part : parts) {
		std::string line;
		size_t copied = 0;
		for (const auto& [offset, id] : part.anonymous) {
			// emplace leaves an existing entry alone, so an individual keeps one name across all
			// lines; new ones get b1, b2 and so on.
			size_t name = names.emplace(id, names.size() + 1).first->second;
			// Copies up to and including the "_:". With it at offset 10, characters through 11 go
			// out, then the name, and copying resumes at 12.
			line.append(part.text, copied, offset + 2 - copied);
			line += 'b' + std::to_string(name);
			copied = offset + 2;
		}
		line.append(part.text, copied);
		lines.push_back(std::move(line));
	}
	// The names can change the order (b10 sorts before b2), and unique() removes equal lines only
	// when they are neighbours.
	std::sort(lines.begin(), lines.end());
	lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
	return lines;
}

}  // namespace owl
