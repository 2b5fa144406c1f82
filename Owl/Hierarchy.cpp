/*
 * Reads the inferred class order and the individuals' direct types out of a reasoned kernel and
 * turns them into text. VertexClasses asks the kernel for the vertex of each class and groups the
 * classes that share one; ParentCollector then walks from a vertex or an individual to the nearest
 * vertices that have a group. Group numbers tie the two together, so groups may grow but must not
 * be reordered while links are being collected. The line and ontology writers need no kernel, just
 * the finished results.
 */
#include "Hierarchy.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <unordered_map>

#include "Kernel.h"
#include "KernelMapping.h"
#include "OwlModel.h"
#include "taxNamEntry.h"

namespace owl {

namespace {

using Tree = std::unique_ptr<DLTree>;

// Keeps the vertex the kernel hands to apply; the pointer stays null if apply is not called, so
// users of vertexOf must allow for null.
struct HierarchyVertexGrab {
	const TaxonomyVertex* vertex = nullptr;
	bool apply(const TaxonomyVertex& v) {
		vertex = &v;
		return true;
	}
};

// the taxonomy vertex of a concept the kernel owns (consumed)
const TaxonomyVertex* vertexOf(ReasoningKernel& kernel, DLTree* expression) {
	Tree c(expression);
	HierarchyVertexGrab grab;
	kernel.getEquivalents(c.get(), grab);
	return grab.vertex;
}

// the named classes of each taxonomy vertex, found by asking for every class
// (a class told equal to another is not always listed in its vertex)
class VertexClasses {
public:
	// Needs a kernel that is already classified or realised. Classes on the bottom vertex go to
	// unsatisfiable and get no group, so they cannot turn up as a child or a parent.
	VertexClasses(ReasoningKernel& kernel, const std::vector<std::string>& classes)
	    : top(vertexOf(kernel, ReasoningKernel::Top())), bottom(vertexOf(kernel, ReasoningKernel::Bottom())) {
		for (const std::string& iri : classes) {
			const TaxonomyVertex* v = vertexOf(kernel, kernel.ensureConceptName(iri));
			if (v == nullptr)
				continue;
			if (v == bottom) {
				unsatisfiable.push_back(iri);
				continue;
			}
			groupOf(*v).push_back(iri);
		}
	}

	const TaxonomyVertex* top;
	const TaxonomyVertex* bottom;
	bool isTop(const TaxonomyVertex& v) const { return &v == top; }

	// Finds or creates the group of a vertex. The three containers move in step: index gives the
	// position in both groups and vertices. The top's group starts with owl:Thing, which the class
	// list does not bring. The returned reference lasts until the next call that adds a group,
	// since groups may reallocate.
	std::vector<std::string>& groupOf(const TaxonomyVertex& v) {
		auto [it, inserted] = index.emplace(&v, groups.size());
		if (inserted) {
			groups.emplace_back();
			vertices.push_back(&v);
			if (isTop(v))
				groups.back().push_back(std::string(vocab::thing));
		}
		return groups[it->second];
	}
	bool known(const TaxonomyVertex& v) const { return index.count(&v) != 0; }
	// Throws std::out_of_range for a vertex without a group, so call groupOf or known first.
	size_t indexOf(const TaxonomyVertex& v) const { return index.at(&v); }

	std::unordered_map<const TaxonomyVertex*, size_t> index;
	std::vector<std::vector<std::string>> groups;
	std::vector<const TaxonomyVertex*> vertices;
	std::vector<std::string> unsatisfiable;
};

// the nearest ancestors that hold one of our classes, or the top
struct ParentCollector {
	VertexClasses& classes;
	std::vector<size_t> found;
	bool apply(const TaxonomyVertex& v) {
		if (!classes.known(v) && !classes.isTop(v))
			return false;  // look through vertices of other entries
		// Called for its effect: the top may have no group yet, and indexOf below needs one.
		classes.groupOf(v);
		found.push_back(classes.indexOf(v));
		return true;
	}
};

// std::string compares bytes as unsigned values, which for UTF-8 is code point order. Sorting must
// come first because unique drops adjacent repeats only.
void sortUnique(std::vector<std::string>& lines) {
	std::sort(lines.begin(), lines.end());
	lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
}

std::string fsIri(const std::string& iri) {
	if (iri == vocab::thing)
		return "owl:Thing";
	if (iri == vocab::nothing)
		return "owl:Nothing";
	return "<" + iri + ">";
}

// Opens the Ontology( bracket that each writer closes with its last line. An empty IRI gives an
// ontology without a name.
void writeHeader(const std::string& ontologyIri, std::ostream& out) {
	out << "Prefix(owl:=<http://www.w3.org/2002/07/owl#>)\n";
	out << "Ontology(" << (ontologyIri.empty() ? "" : "<" + ontologyIri + ">") << "\n";
}

}  // namespace

ClassHierarchy readHierarchy(ReasoningKernel& kernel, const std::vector<std::string>& classes) {
	ClassHierarchy result;
	kernel.processKB(ksCChecked);
	// Leaves before classification, so an inconsistent result carries no groups, links or
	// unsatisfiable classes.
	if (!kernel.isKBConsistent()) {
		result.inconsistent = true;
		return result;
	}
	kernel.classifyKB();
	VertexClasses vertexClasses(kernel, classes);
	// Counts by index because the collector may append the top's group during the loop, which
	// would invalidate iterators. If no class equals owl:Thing, the top is added when a parent
	// search first reaches it, and the loop later skips it.
	for (size_t g = 0; g < vertexClasses.vertices.size(); ++g) {
		const TaxonomyVertex* v = vertexClasses.vertices[g];
		if (vertexClasses.isTop(*v))
			continue;
		ParentCollector collector{vertexClasses, {}};
		v->getRelativesInfo<false, true, true>(collector);
		for (size_t parent : collector.found)
			result.parents.emplace_back(g, parent);
	}
	result.groups = std::move(vertexClasses.groups);
	// Sorting inside a group leaves the group numbers in parents valid; sorting the groups
	// themselves would not.
	for (std::vector<std::string>& group : result.groups)
		std::sort(group.begin(), group.end());
	result.unsatisfiable = std::move(vertexClasses.unsatisfiable);
	std::sort(result.unsatisfiable.begin(), result.unsatisfiable.end());
	return result;
}

std::vector<IndividualType> readDirectTypes(ReasoningKernel& kernel, const KernelMapping& mapping,
                                            const std::vector<std::string>& individuals) {
	kernel.realiseKB();
	std::vector<std::string> classes = mapping.report().classes;
	VertexClasses vertexClasses(kernel, classes);
	std::vector<IndividualType> types;
	for (const std::string& name : individuals) {
		Tree a(kernel.ensureSingletonName(name));
		ParentCollector collector{vertexClasses, {}};
		kernel.getDirectTypes(a.get(), collector);
		// A direct type with equivalent classes yields an entry for each: a group of A and B gives
		// the individual both types.
		for (size_t g : collector.found)
			for (const std::string& c : vertexClasses.groups[g])
				types.push_back({mapping.iriOf(name), c});
	}
	std::sort(types.begin(), types.end(), [](const IndividualType& x, const IndividualType& y) {
		return x.individual != y.individual ? x.individual < y.individual : x.type < y.type;
	});
	types.erase(std::unique(types.begin(), types.end(),
	                        [](const IndividualType& x, const IndividualType& y) {
		                        return x.individual == y.individual && x.type == y.type;
	                        }),
	            types.end());
	return types;
}

std::vector<std::string> hierarchyLines(const ClassHierarchy& h) {
	if (h.inconsistent)
		return {"INCONSISTENT"};
	std::vector<std::string> lines;
	// Writes the full product of both groups: children A and B under parent C give two SUB lines.
	// The text thus does not depend on a chosen representative.
	for (auto [child, parent] : h.parents)
		for (const std::string& sub : h.groups[child])
			for (const std::string& super : h.groups[parent])
				lines.push_back("SUB\t" + sub + "\t" + super);
	// Groups are sorted, so the smaller name comes first in each pair; a group of three gives
	// three lines.
	for (const std::vector<std::string>& group : h.groups)
		for (size_t i = 0; i < group.size(); ++i)
			for (size_t j = i + 1; j < group.size(); ++j)
				lines.push_back("EQUIV\t" + group[i] + "\t" + group[j]);
	for (const std::string& c : h.unsatisfiable)
		lines.push_back("UNSAT\t" + c);
	sortUnique(lines);
	return lines;
}

void writeHierarchyOntology(const ClassHierarchy& h, const std::string& ontologyIri, std::ostream& out) {
	writeHeader(ontologyIri, out);
	std::vector<std::string> lines;
	for (const std::vector<std::string>& group : h.groups)
		for (const std::string& c : group)
			if (c != vocab::thing)
				lines.push_back("Declaration(Class(" + fsIri(c) + "))");
	for (const std::string& c : h.unsatisfiable)
		lines.push_back("Declaration(Class(" + fsIri(c) + "))");
	sortUnique(lines);
	std::vector<std::string> axioms;
	// One link between the first members is enough here, as the EquivalentClasses axioms carry it
	// to the rest. If a class equal to owl:Thing sorts before it, that class is written as the
	// parent.
	for (auto [child, parent] : h.parents)
		if (!h.groups[parent].empty() && h.groups[parent].front() != std::string(vocab::thing))
			axioms.push_back("SubClassOf(" + fsIri(h.groups[child].front()) + " " + fsIri(h.groups[parent].front()) + ")");
		else
			axioms.push_back("SubClassOf(" + fsIri(h.groups[child].front()) + " owl:Thing)");
	for (const std::vector<std::string>& group : h.groups)
		if (group.size() >= 2) {
			std::string line = "EquivalentClasses(";
			for (size_t i = 0; i < group.size(); ++i)
				line += (i ? " " : "") + fsIri(group[i]);
			axioms.push_back(line + ")");
		}
	for (const std::string& c : h.unsatisfiable)
		axioms.push_back("EquivalentClasses(" + fsIri(c) + " owl:Nothing)");
	sortUnique(axioms);
	for (const std::string& line : lines)
		out << line << "\n";
	for (const std::string& line : axioms)
		out << line << "\n";
	out << ")\n";
}

std::vector<std::string> typeLines(const std::vector<IndividualType>& types) {
	std::vector<std::string> lines;
	for (const IndividualType& t : types)
		lines.push_back("TYPE\t" + t.individual + "\t" + t.type);
	sortUnique(lines);
	return lines;
}

void writeTypesOntology(const std::vector<IndividualType>& types, const std::string& ontologyIri, std::ostream& out) {
	writeHeader(ontologyIri, out);
	std::vector<std::string> axioms;
	for (const IndividualType& t : types) {
		// Tests for the prefix "_:" that iriOf gives anonymous individuals; these are written
		// bare, without angle brackets.
		const bool anonymous = t.individual.rfind("_:", 0) == 0;
		axioms.push_back("ClassAssertion(" + fsIri(t.type) + " " + (anonymous ? t.individual : fsIri(t.individual)) + ")");
	}
	sortUnique(axioms);
	for (const std::string& line : axioms)
		out << line << "\n";
	out << ")\n";
}

}  // namespace owl
