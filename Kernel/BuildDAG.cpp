// Conversion of the TBox's normal-form expression trees into the shared DAG.
//
// Trees, definitions and told-subsumer chains can be 10^5 levels deep, so the
// conversion never recurses: one explicit work stack handles nested
// constructs, conjunctions and the bodies of concept names met on the way.
#include "dlTBox.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "dlDag.h"
#include "dlVertex.h"
#include "globaldef.h"
#include "tConcept.h"
#include "tDataEntry.h"
#include "tIndividual.h"
#include "tRole.h"

namespace {

/// the conjuncts of one AND vertex under construction. Contradictions are
/// found with a hash set and the children are put in place sorted at the end,
/// so a conjunction of n concepts costs O(n log n) instead of O(n^2).
class ConjunctCollector
{
	std::unordered_set<DagIndex> seen;
	std::vector<DagIndex> order;

public:
	/// true when P contradicts an earlier conjunct
	bool add(DagIndex p)
	{
		if (p == dagTop)
			return false;
		if (seen.count(-p))
			return true;
		if (seen.insert(p).second)
			order.push_back(p);
		return false;
	}

	/// moves the conjuncts into V (ascending |p|, so each addChild appends)
	void fill(DLVertex& v)
	{
		std::sort(order.begin(), order.end(),
			[](DagIndex a, DagIndex b) { return dagAbs(a) < dagAbs(b); });
		for (DagIndex p : order)
			v.addChild(p);
	}
};

/// the non-AND parts of a nested conjunction, left to right
std::vector<const DLTree*> conjunctsOf(const DLTree* t)
{
	std::vector<const DLTree*> parts, pending{t};
	while (!pending.empty())
	{
		const DLTree* p = pending.back();
		pending.pop_back();
		if (p != nullptr && p->Element().getToken() == AND)
		{
			pending.push_back(p->Right());
			pending.push_back(p->Left());
		}
		else
			parts.push_back(p);
	}
	return parts;
}

/// creates the name vertex of C before its description is converted, so that
/// a description mentioning C stops at this vertex
void startConceptVertex(DLDag& dag, TConcept* C)
{
	DagTag tag;
	if (C->isPrimitive())
		tag = C->isSingleton() ? dtPrimSingleton : dtPrimConcept;
	else
		tag = C->isSingleton() ? dtSingleton : dtConcept;
	auto* v = new DLVertex(tag);
	v->setConcept(C);
	C->nameIndex = dag.directAdd(v);
}

void finishConceptVertex(DLDag& dag, TConcept* C, DagIndex body)
{
	C->bodyIndex = body;
	dag[C->nameIndex].setChild(body);
}

/// a concept without description: TOP for a primitive one
DagIndex emptyBody(const TConcept* C)
{
	kr_assert(C->isPrimitive());
	return dagTop;
}

} // namespace

void TBox::buildDAG()
{
	for (TConcept* C : concepts)
	{
		preprocessingStep();
		concept2dag(C);
	}
	for (TIndividual* I : individuals)
	{
		preprocessingStep();
		concept2dag(I);
	}

	DLTree* gci = addChainedDomains(axioms.getGCI());
	gciIndex = tree2dag(gci);
	deleteTree(gci);

	for (TKey& key : keys)
		key.classIndex = tree2dag(key.classTree.get());
	addProbeConcept();
}

namespace {

/// R relates elements that no edge of R or of a sub-role joins: a chain
/// below or at R implies it from a path of other roles
bool impliedByChain(const TRole* R)
{
	if (R->hasCompositions())
		return true;
	const auto& below = R->getDescendant();
	return std::any_of(below.begin(), below.end(), [](const TRole* D) { return D->hasCompositions(); });
}

} // namespace

// The tableau adds a role's domain and range where an edge of the role or of
// a sub-role is made. A role implied by a chain also holds between the ends of
// a path of other roles, where no such edge is made: its domain D, and its
// range as the domain of its inverse, hold only as the global T [= all R- D,
// which the role automaton carries along such paths.
DLTree* TBox::addChainedDomains(DLTree* gci)
{
	for (TRole* R : roleMaster)
		if (!R->isSynonym() && !R->isDataRole() && R->getTDomain() != nullptr && impliedByChain(R))
		{
			gci = createSNFAnd(gci, createSNFForall(createRole(R->inverse()), clone(R->getTDomain())));
			kbFlags.setGCI(true);
		}
	return gci;
}

// The probe goes into the DAG with the named concepts, below every vertex a
// query adds, so that cutting a query's vertices never cuts it.
void TBox::addProbeConcept()
{
	if (probeConcept != nullptr)
		return;
	probeConcept = new TConcept(probeConceptName);
	probeConcept->setSystem();
	probeConcept->setId(static_cast<int>(concepts.size()) + 2);
	concept2dag(probeConcept);
}

DagIndex TBox::concept2dag(TConcept* p)
{
	if (p == nullptr)
		return dagNoVertex;
	if (p->nameIndex == dagNoVertex)
		addConceptToHeap(p);
	return p->resolveId();
}

void TBox::addConceptToHeap(TConcept* p)
{
	startConceptVertex(dag, p);
	const DagIndex body = p->description ? tree2dag(p->description) : emptyBody(p);
	finishConceptVertex(dag, p, body);
}

DagIndex TBox::addDataExprToHeap(TDataEntry* p)
{
	if (p->getDagIndex() != dagNoVertex)
		return p->getDagIndex();

	TDataEntry* host = p->getType();
	DagTag tag = dtDataExpr;
	if (!p->isDataExpr())
		tag = host ? dtDataValue : dtDataType;
	// hosts are datatypes, which have no host: this recursion is one level deep
	const DagIndex child = host ? addDataExprToHeap(host) : dagTop;

	auto* v = new DLVertex(tag, child);
	v->setConcept(p);
	p->setDagIndex(dag.directAdd(v));
	return p->getDagIndex();
}

TRole* TBox::role2dag(const DLTree* t) const
{
	if (isUniversalRole(t))
	{
		// the role standing for it is made by preprocessing, for a knowledge
		// base whose axioms use it; a question cannot make it afterwards
		TRole* U = roleMaster.universalForReasoning();
		if (U == nullptr)
			throw EKerrow("the universal role in a question needs an axiom of the knowledge base that uses it");
		return U->resolve();
	}
	TRole* R = resolveRole(t);
	return R ? R->resolve() : nullptr;
}

bool TBox::fillANDVertex(DLVertex* v, const DLTree* t)
{
	ConjunctCollector conjuncts;
	for (const DLTree* part : conjunctsOf(t))
	{
		const DagIndex p = tree2dag(part);
		if (conjuncts.add(p))
		{
			// the complement of P is among the children now: addChild
			// turns V into the contradictory vertex
			conjuncts.fill(*v);
			return v->addChild(p);
		}
	}
	conjuncts.fill(*v);
	return v->getTag() == dtBadTag;
}

DagIndex TBox::tree2dag(const DLTree* t)
{
	enum TaskKind { tkVisit, tkNot, tkForall, tkAtMost, tkConcept, tkAndStep };
	struct Task
	{
		TaskKind kind;
		const DLTree* tree;
		TConcept* named;
	};
	// a conjunction being filled: its parts, the next one to convert
	struct AndFrame
	{
		std::vector<const DLTree*> parts;
		std::size_t next = 0;
		ConjunctCollector conjuncts;
	};

	std::vector<Task> tasks{{tkVisit, t, nullptr}};
	std::vector<DagIndex> results;
	std::vector<AndFrame> ands;

	auto pop = [&results]() {
		const DagIndex p = results.back();
		results.pop_back();
		return p;
	};

	while (!tasks.empty())
	{
		// every vertex made so far is in the DAG: a stop here loses nothing
		preprocessingStep();
		const Task task = tasks.back();
		tasks.pop_back();

		switch (task.kind)
		{
		case tkVisit:
		{
			const DLTree* node = task.tree;
			if (node == nullptr)
			{
				results.push_back(dagNoVertex);
				break;
			}
			switch (node->Element().getToken())
			{
			case TOP:
				results.push_back(dagTop);
				break;
			case BOTTOM:
				results.push_back(dagBottom);
				break;
			case NOT:
				tasks.push_back({tkNot, node, nullptr});
				tasks.push_back({tkVisit, node->Left(), nullptr});
				break;
			case FORALL:
				tasks.push_back({tkForall, node, nullptr});
				tasks.push_back({tkVisit, node->Right(), nullptr});
				break;
			case LE:
				if (isUniversalRole(node->Left()))
					throw EKerrow("number restrictions over the universal role are not supported");
				tasks.push_back({tkAtMost, node, nullptr});
				tasks.push_back({tkVisit, node->Right(), nullptr});
				break;
			case AND:
				ands.emplace_back();
				ands.back().parts = conjunctsOf(node);
				tasks.push_back({tkAndStep, node, nullptr});
				break;
			case REFLEXIVE:
				// every element is related to itself by the universal role
				if (isUniversalRole(node->Left()))
					results.push_back(dagTop);
				else
					results.push_back(-dag.add(new DLVertex(dtIrreflexive, role2dag(node->Left()))));
				break;
			case DATAEXPR:
				results.push_back(addDataExprToHeap(static_cast<TDataEntry*>(node->Element().getNE())));
				break;
			case CNAME:
			case INAME:
			{
				auto* C = static_cast<TConcept*>(node->Element().getNE());
				if (C->nameIndex != dagNoVertex)
				{
					results.push_back(C->resolveId());
					break;
				}
				startConceptVertex(dag, C);
				tasks.push_back({tkConcept, node, C});
				if (C->description)
					tasks.push_back({tkVisit, C->description, nullptr});
				else
					results.push_back(emptyBody(C));
				break;
			}
			default:
				kr_unreachable("expression tree not in normal form reached the DAG builder");
			}
			break;
		}
		case tkNot:
			results.push_back(-pop());
			break;
		case tkForall:
			results.push_back(forall2dag(role2dag(task.tree->Left()), pop()));
			break;
		case tkAtMost:
			results.push_back(atmost2dag(task.tree->Element().getData(), role2dag(task.tree->Left()), pop()));
			break;
		case tkConcept:
			finishConceptVertex(dag, task.named, pop());
			results.push_back(task.named->resolveId());
			break;
		case tkAndStep:
		{
			AndFrame& frame = ands.back();
			bool contradiction = false;
			if (frame.next > 0)
				contradiction = frame.conjuncts.add(pop());
			if (!contradiction && frame.next < frame.parts.size())
			{
				const DLTree* part = frame.parts[frame.next++];
				tasks.push_back({tkAndStep, task.tree, nullptr});
				tasks.push_back({tkVisit, part, nullptr});
				break;
			}

			if (contradiction)
			{
				useSortedReasoning = false;
				results.push_back(dagBottom);
			}
			else
			{
				auto v = std::make_unique<DLVertex>(dtAnd);
				frame.conjuncts.fill(*v);
				if (v->getChildren().size() == 1)
					results.push_back(v->getChildren().front());
				else
					results.push_back(dag.add(v.release()));
			}
			ands.pop_back();
			break;
		}
		}
	}

	kr_assert(results.size() == 1);
	return results.back();
}

DagIndex TBox::forall2dag(const TRole* R, DagIndex C)
{
	if (R->isDataRole())
		return dataForall2dag(R, C);

	// the TBox owns its roles; vertices keep them mutable for sorted reasoning
	TRole* role = const_cast<TRole*>(R);
	const unsigned before = dag.size();
	const DagIndex ret = dag.add(new DLVertex(dtAll, 0, role, C));
	if (R->isSimple() || dag.size() == before)
		return ret;

	// one vertex per automaton state; state i lies i positions after state 0
	const unsigned states = R->getAutomaton().size();
	for (unsigned state = 1; state < states; ++state)
		dag.directAddAndCache(new DLVertex(dtAll, state, role, C));
	return ret;
}

namespace {

/// refuses bounds that cannot be stored in a vertex
void checkCardinality(unsigned n)
{
	if (n > static_cast<unsigned>(std::numeric_limits<DagIndex>::max()))
		error("DAG: negative cardinality " + std::to_string(static_cast<DagIndex>(n))
			+ " in an at-most restriction");
	if (n == 0)
		error("DAG: cardinality 0 in an at-most restriction");
}

/// the largest chain of smaller bounds built after one at-most vertex: past
/// it the vertices would cost gigabytes, and the NN rule reports the missing
/// bound when it needs one
constexpr unsigned maxAtMostChain = 1u << 20;

} // namespace

bool TBox::nominalsPossible() const
{
	// the NN rule works only on nominal nodes, and those stand for
	// individuals: every nominal of a concept is a registered individual,
	// so a KB without individuals never makes a nominal node. Individuals
	// are told before the DAG is built, so this is known when the at-most
	// vertices are made; the NN rule still checks the vertex it takes.
	return individuals.size() > 0;
}

DagIndex TBox::atmost2dag(unsigned int n, const TRole* R, DagIndex C)
{
	checkCardinality(n);
	if (R->isDataRole())
		return dataAtMost2dag(n, R, C);

	TRole* role = const_cast<TRole*>(R);
	const unsigned before = dag.size();
	const DagIndex ret = dag.add(new DLVertex(dtAtMost, n, role, C));
	if (dag.size() == before || !nominalsPossible())
		return ret;
	if (n > maxAtMostChain || n > DLDag::maxSize() - dag.size())
		return ret;	// no chain: the NN rule refuses this restriction loudly

	// ≤ m R.C lies n - m positions after ≤ n R.C: the NN rule finds it there
	for (unsigned m = n - 1; m > 0; --m)
		dag.directAddAndCache(new DLVertex(dtAtMost, m, role, C));
	return ret;
}

DagIndex TBox::dataForall2dag(const TRole* R, DagIndex C)
{
	return dag.add(new DLVertex(dtAll, 0, const_cast<TRole*>(R), C));
}

DagIndex TBox::dataAtMost2dag(unsigned int n, const TRole* R, DagIndex C)
{
	checkCardinality(n);
	return dag.add(new DLVertex(dtAtMost, n, const_cast<TRole*>(R), C));
}
