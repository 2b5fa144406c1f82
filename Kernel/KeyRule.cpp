// The key rule. It runs when the ToDo list is empty, over the nodes of the
// named individuals. For a key of class C and a pair of such nodes that share
// a named filler for every object property of the key and a value for every
// data property, each node must hold C or ¬C (a choice, ¬C first: merges are
// costly); when both hold C the two are one individual and are merged.
//
// The graph left when no pair is open stands for a model: an individual is
// related to a named one in the model exactly when an arc of the graph (for a
// role that is not simple, a path of arcs its automaton accepts) relates
// them, so a pair the rule leaves alone breaks no key there. Data values are
// compared where a data node holds a value; a data node without one is given
// a value of its range that no other node has. That fails only where the
// range has too few values to give each such node its own (an integer at
// least 1 and at most 1; xsd:boolean for three individuals): such a merge is
// missed.
#include "Reasoner.h"

#include <functional>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "dlTBox.h"
#include "tDataEntry.h"
#include "RoleAutomaton.h"
#include "tIndividual.h"
#include "tKey.h"
#include "tRole.h"

namespace {

const ConceptWDep* findInLabel(const DlCompletionTree* node, DagIndex p)
{
	const CGLabel& label = node->getLabel();
	const ConceptWDep* found = label.getSimpleLabel().find(p);
	return found != nullptr ? found : label.getComplexLabel().find(p);
}

/// a text equal for equal values (sameDataValue), to group nodes by value
std::string valueKey(const TDataEntry* e)
{
	if (const std::optional<DataValue>& v = e->getValue())
		return std::to_string(static_cast<int>(v->space)) + ":" + v->key.get_str() + ":" + v->lang + "@" + v->text;
	return "e" + std::to_string(reinterpret_cast<std::uintptr_t>(e));
}

/// one value, whatever its lexical form ("1" and "01" as integers, "1" as
/// an integer and "1.0" as a decimal); +0 and -0 of a float are two values
bool sameDataValue(const TDataEntry* a, const TDataEntry* b)
{
	return a == b || (a->getValue() && b->getValue() && *a->getValue() == *b->getValue());
}

} // namespace

void DlSatTester::collectKeyNodes()
{
	keyNodes.clear();
	keyNodeSet.clear();
	for (const TIndividual* ind : nominals)
	{
		if (nodeOf(ind) == nullptr || ind->anonymous)
			continue;
		DlCompletionTree* node = nodeOf(ind)->resolvePBlocker();
		if (keyNodeSet.insert(node).second)
			keyNodes.push_back(node);
	}
}

bool DlSatTester::isKeyNode(const DlCompletionTree* node) const
{
	return keyNodeSet.count(node) != 0;
}

template <class Visit>
static bool anyArc(const DlCompletionTree* node, const TRole* R, Visit visit)
{
	for (const DlCompletionTreeArc* arc : node->getParents())
		if (arc->isNeighbour(R) && visit(arc))
			return true;
	for (const DlCompletionTreeArc* arc : node->getChildren())
		if (arc->isNeighbour(R) && visit(arc))
			return true;
	return false;
}

void DlSatTester::collectDataValues(const DlCompletionTree* node, const TRole* D,
	std::vector<std::pair<const TDataEntry*, depSet_bdd>>& values) const
{
	values.clear();
	anyArc(node, D, [&](const DlCompletionTreeArc* arc) {
		for (const ConceptWDep& c : arc->getArcEnd()->getLabel().getSimpleLabel())
			if (c.bp() > 0 && dlHeap[c.bp()].getTag() == dtDataValue)
				values.emplace_back(static_cast<const TDataEntry*>(dlHeap[c.bp()].getConcept()),
					c.depSet + arc->getDep());
		return false;
	});
}

void DlSatTester::collectObjectFillers(const DlCompletionTree* node, const TRole* R,
	std::vector<std::pair<const DlCompletionTree*, depSet_bdd>>& fillers) const
{
	fillers.clear();
	if (R->isSimple())
	{
		anyArc(node, R, [&](const DlCompletionTreeArc* arc) {
			if (isKeyNode(arc->getArcEnd()))
				fillers.emplace_back(arc->getArcEnd(), arc->getDep());
			return false;
		});
		return;
	}
	// a transitive role or one a chain implies: the named ends of the paths
	// of arcs that R's automaton accepts, each with the arcs of one path
	const RoleAutomaton& A = R->getAutomaton();
	struct Step
	{
		const DlCompletionTree* node;
		RAState state;
		depSet_bdd dep;
	};
	std::vector<Step> pending{ { node, RoleAutomaton::initial(), depSet_bdd() } };
	std::set<std::pair<const DlCompletionTree*, RAState>> seen{ { node, RoleAutomaton::initial() } };
	auto reach = [&](const DlCompletionTree* to, RAState state, const depSet_bdd& dep) {
		if (!seen.insert({ to, state }).second)
			return;
		pending.push_back({ to, state, dep });
		if (state == RoleAutomaton::final() && isKeyNode(to))
			fillers.emplace_back(to, dep);
	};
	while (!pending.empty())
	{
		const Step step = pending.back();
		pending.pop_back();
		for (const RATransition* t : A.getTransitions(step.state))
		{
			if (t->isEpsilon())
			{
				reach(step.node, t->getTarget(), step.dep);
				continue;
			}
			auto follow = [&](const DlCompletionTreeArc* arc) {
				if (arc->getRole() != nullptr && t->applicable(arc->getRole()))
					reach(arc->getArcEnd(), t->getTarget(), step.dep + arc->getDep());
			};
			for (const DlCompletionTreeArc* arc : step.node->getParents())
				follow(arc);
			for (const DlCompletionTreeArc* arc : step.node->getChildren())
				follow(arc);
		}
	}
}

namespace
{
/// whether some filler of X's list equals one of Y's (by SAME); if so, the
/// dependencies of both are added to DEP
template <class Filler, class Same>
bool addSharedFiller(const std::vector<std::pair<Filler, depSet_bdd>>& xs,
	const std::vector<std::pair<Filler, depSet_bdd>>& ys, Same same, depSet_bdd& dep)
{
	for (const auto& [u, du] : xs)
		for (const auto& [v, dv] : ys)
			if (same(u, v))
			{
				dep.add(du);
				dep.add(dv);
				return true;
			}
	return false;
}
}	// namespace

bool DlSatTester::keyFillersAgree(const TKey& key, const DlCompletionTree* x, const DlCompletionTree* y,
	depSet_bdd& dep)
{
	for (const TRole* stated : key.objectRoles)
	{
		const TRole* R = resolveSynonym(stated);
		collectObjectFillers(x, R, keyFillersX);
		if (keyFillersX.empty())
			return false;
		collectObjectFillers(y, R, keyFillersY);
		if (!addSharedFiller(keyFillersX, keyFillersY, std::equal_to<>(), dep))
			return false;
	}
	for (const TRole* stated : key.dataRoles)
	{
		const TRole* D = resolveSynonym(stated);
		collectDataValues(x, D, keyValuesX);
		if (keyValuesX.empty())
			return false;
		collectDataValues(y, D, keyValuesY);
		if (!addSharedFiller(keyValuesX, keyValuesY, sameDataValue, dep))
			return false;
	}
	return true;
}

tacticUsage DlSatTester::chooseKeyClass(DlCompletionTree* node, DagIndex C)
{
	// the choice rests on nothing: the key holds in every model
	curNode = node;
	curConcept = ConceptWDep(C, depSet_bdd());
	curOffset = 0;
	initBC(btKey);
	const depSet_bdd dep(tryLevel);
	save();
	return addToDoEntry(node, -C, dep, "key0");
}

tacticUsage DlSatTester::resumeKeyChoice()
{
	// ¬C failed: C is the last option
	DlCompletionTree* node = curBC->branchNode;
	const DagIndex C = curBC->branchConcept.bp();
	prepareBranchDep();
	const depSet_bdd dep = curBC->branchDep;
	determiniseBranchingOp();
	return addToDoEntry(node, C, dep, "key1");
}

tacticUsage DlSatTester::applyKeyPair(const TKey& key, DlCompletionTree* x, DlCompletionTree* y)
{
	depSet_bdd dep;
	if (x == y || !keyFillersAgree(key, x, y, dep))
		return utUnusable;
	const DagIndex C = key.classIndex;
	if (C != dagTop)
	{
		const ConceptWDep* cx = findInLabel(x, C);
		const ConceptWDep* cy = findInLabel(y, C);
		if (cx == nullptr && findInLabel(x, -C) == nullptr)
			return chooseKeyClass(x, C);
		if (cy == nullptr && findInLabel(y, -C) == nullptr)
			return chooseKeyClass(y, C);
		if (cx == nullptr || cy == nullptr)
			return utUnusable;
		dep.add(cx->depSet);
		dep.add(cy->depSet);
	}
	return Merge(y, x, dep) == utClash ? utClash : utDone;
}

tacticUsage DlSatTester::applyKey(const TKey& key)
{
	if (key.classIndex == dagBottom)
		return utUnusable;
	// only nodes that share a filler of the key's first property can agree on
	// all of them: group the nodes by those fillers, and try pairs in a group
	// groups in the order first met, so that a run does not depend on addresses
	std::unordered_map<std::string, size_t> groupOf;
	std::vector<std::vector<DlCompletionTree*>> groups;
	auto join = [&](const std::string& filler, DlCompletionTree* x) {
		const auto [at, added] = groupOf.emplace(filler, groups.size());
		if (added)
			groups.emplace_back();
		groups[at->second].push_back(x);
	};
	for (DlCompletionTree* x : keyNodes)
	{
		if (!key.objectRoles.empty())
		{
			collectObjectFillers(x, resolveSynonym(key.objectRoles.front()), keyFillersX);
			for (const auto& filler : keyFillersX)
				join(std::to_string(reinterpret_cast<std::uintptr_t>(filler.first)), x);
		}
		else if (!key.dataRoles.empty())
		{
			collectDataValues(x, resolveSynonym(key.dataRoles.front()), keyValuesX);
			for (const auto& value : keyValuesX)
				join(valueKey(value.first), x);
		}
		else
			join(std::string(), x);
	}
	for (const std::vector<DlCompletionTree*>& members : groups)
		for (size_t i = 0; i < members.size(); ++i)
			for (size_t j = i + 1; j < members.size(); ++j)
			{
				const tacticUsage result = applyKeyPair(key, members[i], members[j]);
				if (result != utUnusable)
					return result;
			}
	return utUnusable;
}

tacticUsage DlSatTester::applyKeyRules()
{
	// the individuals get their nodes together, when a test builds the cloud
	if (tBox.getKeys().empty() || nominals.empty() || nominalNodes.front() == nullptr)
		return utUnusable;
	collectKeyNodes();
	if (keyNodes.size() < 2)
		return utUnusable;
	for (const TKey& key : tBox.getKeys())
	{
		const tacticUsage result = applyKey(key);
		if (result != utUnusable)
			return result;
	}
	return utUnusable;
}
