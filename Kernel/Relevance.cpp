// Relevance: which language features each concept, role, the general axioms
// and the ABox use. The features decide which tester a test runs on
// (singletons) and whether the completion graph must mind inverse roles.
//
// The features of a concept are those of everything reachable from its
// description through the DAG, named concepts and role domains included.
// Walking that afresh for every concept is quadratic on long definition
// chains, so the reachability graph of concepts and roles is built once and
// its strongly connected components are summed up in one pass: every member
// of a cycle of definitions gets the union of the cycle.
//
// One deliberate widening: a set holding both a named and an inverse role is
// taken to involve inverse roles (mergeRoles). Marking inverse handling on
// too often only costs blocking power; missing it would be unsound.
#include "dlTBox.h"

#include <cmath>
#include <iostream>
#include <unordered_map>

#include "globaldef.h"
#include "procTimer.h"
#include "tRole.h"


namespace {

/// a concept or a role reached from a DAG expression
struct RelevanceTarget
{
	TConcept* entry = nullptr;
	TRole* role = nullptr;
	const void* key() const { return entry != nullptr ? static_cast<const void*>(entry) : role; }
};

using TargetVector = std::vector<RelevanceTarget>;

/// one step of a relevance walk: a DAG expression, a named concept or a role
struct WalkItem
{
	DagIndex p = dagNoVertex;
	TConcept* entry = nullptr;
	TRole* role = nullptr;
};

[[noreturn]] void badRelevantVertex(const DLVertex& v)
{
	std::cerr << "Error setting relevant vertex of type " << v.getTagName() << "(" << v.getTag() << ")";
	kr_unreachable("relevance of a vertex of unknown kind");
}

/// What the vertex V at P leads a relevance walk on to: its sub-expressions,
/// the roles it restricts and the named concept it stands for. They are
/// pushed so that popping them handles them in the order a recursive walk
/// would.
void pushOperands(const TBox& tbox, DagIndex p, const DLVertex& v, std::vector<WalkItem>& stack)
{
	switch (v.getTag())
	{
	case dtAnd:
	{
		const std::vector<DagIndex>& children = v.getChildren();
		for (auto q = children.rbegin(); q != children.rend(); ++q)
			stack.push_back({ *q, nullptr, nullptr });
		break;
	}
	case dtAll:
	case dtAtMost:
		stack.push_back({ v.getC(), nullptr, nullptr });
		stack.push_back({ dagNoVertex, nullptr, v.getRole() });
		break;
	case dtIrreflexive:
		stack.push_back({ dagNoVertex, nullptr, v.getRole() });
		break;
	case dtPrimConcept:
	case dtConcept:
	case dtPrimSingleton:
	case dtSingleton:
		stack.push_back({ dagNoVertex, tbox.getConceptByBP(p), nullptr });
		break;
	case dtDataType:
	case dtDataValue:
	case dtDataExpr:
		break;
	default:
		badRelevantVertex(v);
	}
}

} // namespace

// The expression of P up to the names and roles it mentions: their features
// are the caller's business. Vertices are not marked, so a vertex reached
// along two paths counts twice, as the sharing statistic wants.
static void walkExpression(const TBox& tbox, const DLDag& dag, DagIndex start, LogicFeatures& features,
						   TargetVector& targets)
{
	std::vector<WalkItem> stack;
	if (isValid(start))
		stack.push_back({ start, nullptr, nullptr });
	while (!stack.empty())
	{
		const WalkItem item = stack.back();
		stack.pop_back();
		if (!isValid(item.p))
		{
			targets.push_back({ item.entry, item.role });
			continue;
		}
		if (isConstIndex(item.p))
			continue;
		++tbox.nRelevantBCalls;
		const DLVertex& v = dag[item.p];
		features.fillDAGData(v);
		pushOperands(tbox, item.p, v, stack);
	}
}

LogicFeatures TBox::collectFeatures(DagIndex p)
{
	LogicFeatures features;
	TargetVector targets;
	walkExpression(*this, dag, p, features, targets);
	for (const RelevanceTarget& t : targets)
		if (t.entry != nullptr)
		{
			features |= t.entry->positiveFeatures;
			features.fillConceptData(t.entry);
		}
		else
		{
			auto found = roleFeatures.find(t.role);
			if (found != roleFeatures.end())
				features |= found->second;
			else
				features.fillRoleData(t.role, false);
		}
	features.mergeRoles();
	return features;
}

// ---------------------------------------------------------------------------
// the reachability graph

namespace {

struct RelevanceGraph
{
	std::vector<RelevanceTarget> nodes;
	/// features of the node itself (for a concept: with fillConceptData)
	std::vector<LogicFeatures> local;
	/// features of a concept's description alone
	std::vector<LogicFeatures> bodyLocal;
	std::vector<std::vector<unsigned>> succ;
	std::unordered_map<const void*, unsigned> index;
	/// nodes whose edges are not built yet
	std::vector<unsigned> pending;
	/// the union over everything reachable, per node
	std::vector<LogicFeatures> closure;

	unsigned nodeOf(const RelevanceTarget& t)
	{
		auto [it, inserted] = index.emplace(t.key(), static_cast<unsigned>(nodes.size()));
		if (inserted)
		{
			nodes.push_back(t);
			local.emplace_back();
			bodyLocal.emplace_back();
			succ.emplace_back();
			pending.push_back(it->second);
		}
		return it->second;
	}

	void addTargets(unsigned n, const TargetVector& targets)
	{
		for (const RelevanceTarget& t : targets)
		{
			const unsigned m = nodeOf(t);
			succ[n].push_back(m);
		}
	}

	void build(const TBox& tbox, const DLDag& dag)
	{
		while (!pending.empty())
		{
			const unsigned n = pending.back();
			pending.pop_back();
			TargetVector targets;
			const RelevanceTarget t = nodes[n];
			if (t.entry != nullptr)
			{
				walkExpression(tbox, dag, t.entry->bodyIndex, bodyLocal[n], targets);
				local[n] = bodyLocal[n];
				local[n].fillConceptData(t.entry);
			}
			else
			{
				TRole* R = t.role;
				local[n].fillRoleData(R, false);
				walkExpression(tbox, dag, R->getBPDomain(), local[n], targets);
				walkExpression(tbox, dag, R->inverse()->getBPDomain(), local[n], targets);
				for (auto a = R->begin_anc(); a != R->end_anc(); ++a)
					targets.push_back({ nullptr, *a });
			}
			addTargets(n, targets);
		}
	}

	/// Tarjan's components without recursion; a component is finished after
	/// every component it reaches, so its closure can be summed at once
	void computeClosure()
	{
		const unsigned size = static_cast<unsigned>(nodes.size());
		constexpr unsigned unseen = ~0u;
		std::vector<unsigned> order(size, unseen), low(size, 0), component(size, unseen);
		std::vector<bool> onStack(size, false);
		std::vector<unsigned> sccStack;
		std::vector<LogicFeatures> componentFeatures;
		struct Frame { unsigned node; size_t next; };
		std::vector<Frame> calls;
		unsigned counter = 0;

		for (unsigned root = 0; root < size; ++root)
		{
			if (order[root] != unseen)
				continue;
			calls.push_back({ root, 0 });
			order[root] = low[root] = counter++;
			sccStack.push_back(root);
			onStack[root] = true;
			while (!calls.empty())
			{
				Frame& f = calls.back();
				const unsigned v = f.node;
				if (f.next < succ[v].size())
				{
					const unsigned w = succ[v][f.next++];
					if (order[w] == unseen)
					{
						order[w] = low[w] = counter++;
						sccStack.push_back(w);
						onStack[w] = true;
						calls.push_back({ w, 0 });
					}
					else if (onStack[w])
						low[v] = std::min(low[v], order[w]);
					continue;
				}
				if (low[v] == order[v])
					closeComponent(v, sccStack, onStack, component, componentFeatures);
				calls.pop_back();
				if (!calls.empty())
				{
					const unsigned parent = calls.back().node;
					low[parent] = std::min(low[parent], low[v]);
				}
			}
		}
		closure.resize(size);
		for (unsigned n = 0; n < size; ++n)
			closure[n] = componentFeatures[component[n]];
	}

	void closeComponent(unsigned root, std::vector<unsigned>& sccStack, std::vector<bool>& onStack,
						std::vector<unsigned>& component, std::vector<LogicFeatures>& componentFeatures)
	{
		const unsigned id = static_cast<unsigned>(componentFeatures.size());
		componentFeatures.emplace_back();
		std::vector<unsigned> members;
		unsigned w;
		do
		{
			w = sccStack.back();
			sccStack.pop_back();
			onStack[w] = false;
			component[w] = id;
			members.push_back(w);
		} while (w != root);

		LogicFeatures sum;
		for (unsigned m : members)
		{
			sum |= local[m];
			for (unsigned s : succ[m])
				if (component[s] != id)
					sum |= componentFeatures[component[s]];
		}
		sum.mergeRoles();
		componentFeatures[id] = sum;
	}

	/// features of a concept's negation: its description with what it names
	LogicFeatures negativeOf(unsigned n) const
	{
		LogicFeatures sum = bodyLocal[n];
		for (unsigned s : succ[n])
			sum |= closure[s];
		sum.mergeRoles();
		return sum;
	}
};

} // namespace

void TBox::gatherRelevanceInfo()
{
	TsProcTimer timer;
	timer.start();
	nRelevantBCalls = 0;
	nRelevantCCalls = 0;

	RelevanceGraph graph;
	for (TRole* R : roleMaster)
		if (!R->isSynonym())
			graph.nodeOf({ nullptr, R });
	for (TIndividual* I : individuals)
		graph.nodeOf({ I, nullptr });
	for (TConcept* C : concepts)
		graph.nodeOf({ C, nullptr });
	LogicFeatures gciLocal;
	TargetVector gciTargets;
	walkExpression(*this, dag, gciIndex, gciLocal, gciTargets);
	for (const RelevanceTarget& t : gciTargets)
		graph.nodeOf(t);
	graph.build(*this, dag);
	graph.computeClosure();

	for (unsigned n = 0; n < graph.nodes.size(); ++n)
	{
		const RelevanceTarget& t = graph.nodes[n];
		if (t.role != nullptr)
		{
			roleFeatures[t.role] = graph.closure[n];
			continue;
		}
		++nRelevantCCalls;
		t.entry->positiveFeatures = graph.closure[n];
		if (t.entry->isNonPrimitive())
			t.entry->negativeFeatures = graph.negativeOf(n);
	}

	gciFeatures = gciLocal;
	for (const RelevanceTarget& t : gciTargets)
		gciFeatures |= graph.closure[graph.index.at(t.key())];
	gciFeatures.mergeRoles();

	kbFeatures |= gciFeatures;
	aboxFeatures = gciFeatures;
	// the key rule puts a key's class or its complement into the nodes of
	// individuals and follows key properties in either direction
	for (const TKey& key : keys)
	{
		LogicFeatures keyLocal = collectFeatures(key.classIndex);
		for (const TRole* R : key.objectRoles)
			if (R->getId() < 0)
				keyLocal.setInverseRoles();
		keyLocal.mergeRoles();
		kbFeatures |= keyLocal;
		aboxFeatures |= keyLocal;
	}
	for (TIndividual* I : individuals)
	{
		kbFeatures |= I->positiveFeatures;
		kbFeatures |= I->negativeFeatures;
		aboxFeatures |= I->positiveFeatures;
	}
	// value restrictions travel along told role assertions in both directions
	if (aboxFeatures.hasX(LogicFeatures::lfValueRestriction) && !relatedIndividuals.empty())
		aboxFeatures.setInverseRoles();
	for (TConcept* C : concepts)
	{
		kbFeatures |= C->positiveFeatures;
		kbFeatures |= C->negativeFeatures;
	}
	curFeature = nullptr;

	timer.stop();
	if (verboseOutput)
		std::cerr << "\nRelevance information collected in " << static_cast<float>(timer) << " seconds";

	// the sharing test that picks the disjunct order defaults
	const double n = dag.size() > 2 ? dag.size() - 2.0 : 0.0;
	if (n <= 20)
		highlyShared = false;
	else
	{
		const double ratio = nRelevantBCalls / n;
		highlyShared = ratio > 20 * std::sqrt(n) && ratio < n;
	}
}

void TBox::setConceptRelevant(TConcept* p)
{
	p->positiveFeatures = collectFeatures(p->bodyIndex);
	p->positiveFeatures.fillConceptData(p);
	kbFeatures |= p->positiveFeatures;
	if (p->isNonPrimitive())
	{
		p->negativeFeatures = collectFeatures(p->bodyIndex);
		kbFeatures |= p->negativeFeatures;
	}
	relevanceLabeller.newLab();
}

// ---------------------------------------------------------------------------
// relevance marks (for dumping the relevant part of the TBox)

// One depth-first walk behind the three setRelevant forms; items are handled
// in the order a recursive walk would handle them.
static void markRelevant(TBox& tbox, const DLDag& dag, unsigned label, LogicFeatures* features,
						 WalkItem start)
{
	std::vector<WalkItem> stack{ start };
	while (!stack.empty())
	{
		const WalkItem item = stack.back();
		stack.pop_back();
		if (item.entry != nullptr)
		{
			TConcept* C = item.entry;
			if (C->relevanceLabel == label)
				continue;
			++tbox.nRelevantCCalls;
			C->relevanceLabel = label;
			if (features != nullptr)
				features->fillConceptData(C);
			if (isValid(C->bodyIndex))
				stack.push_back({ C->bodyIndex, nullptr, nullptr });
			continue;
		}
		if (item.role != nullptr)
		{
			TRole* R = item.role;
			if (R->isRelevant(label))
				continue;
			R->setRelevant(label);
			if (features != nullptr)
				// a symmetric role is its own inverse: its arcs are walked both ways
				features->fillRoleData(R, R->inverse()->isRelevant(label)
											  || R->inverse()->resolve() == R->resolve());
			for (auto a = R->getAncestor().rbegin(); a != R->getAncestor().rend(); ++a)
				stack.push_back({ dagNoVertex, nullptr, *a });
			if (isValid(R->inverse()->getBPDomain()))
				stack.push_back({ R->inverse()->getBPDomain(), nullptr, nullptr });
			if (isValid(R->getBPDomain()))
				stack.push_back({ R->getBPDomain(), nullptr, nullptr });
			continue;
		}

		const DagIndex p = item.p;
		kr_assert(isValid(p));
		if (isConstIndex(p))
			continue;
		++tbox.nRelevantBCalls;
		const DLVertex& v = dag[p];
		if (features != nullptr)
			features->fillDAGData(v);
		pushOperands(tbox, p, v, stack);
	}
}

void TBox::setRelevant(DagIndex p)
{
	kr_assert(isValid(p));
	markRelevant(*this, dag, relevanceLabeller.getLab(), curFeature, { p, nullptr, nullptr });
}

void TBox::setRelevant(TConcept* p)
{
	markRelevant(*this, dag, relevanceLabeller.getLab(), curFeature, { dagNoVertex, p, nullptr });
}

void TBox::setRelevant(TRole* p)
{
	markRelevant(*this, dag, relevanceLabeller.getLab(), curFeature, { dagNoVertex, nullptr, p });
}

void TBox::markAllRelevant()
{
	for (TConcept* C : concepts)
		setRelevant(C);
	for (TIndividual* I : individuals)
		setRelevant(I);
	setRelevant(gciIndex);
	for (const TKey& key : keys)
		setRelevant(key.classIndex);
}
