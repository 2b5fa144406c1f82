// Models of the neighbours of a satisfiability test's root, kept with the
// root's model cache, and the extension of such a model by one more concept.
//
// A summary of a root cannot say whether a value restriction (all R D)
// would hold next to it when the root has R-edges: the summary knows the
// edges but not what their ends hold. Kept with the ends' own summaries, it
// can: the root keeps its label and arcs, so its own restrictions still hold,
// and each R-neighbour must take D (or, for a role with an automaton, the
// states the restriction reaches it in) into its own model. A neighbour
// takes a concept when its summary merges with the concept's cache, when it
// takes one part of a disjunction, or, for a value restriction, when its own
// neighbours take the filler in turn. Everything unknown is a refusal, so
// the answer "takes" is always backed by a model.
#include <algorithm>

#include "Reasoner.h"
#include "tRole.h"

namespace
{
/// a root or neighbour with more neighbours keeps none: checking them all
/// would cost more than the tableau test it might spare
constexpr size_t maxRecordedNeighbours = 32;
/// neighbours of neighbours are kept, no further
constexpr unsigned recordedDepth = 2;
/// how many disjunctions and value restrictions one question may descend
constexpr unsigned maxTakeDepth = 4;
} // namespace

void DlSatTester::recordNeighbourModels(modelCacheVask& cache, const DlCompletionTree* root)
{
	collectCoveredNodes();
	cache.recordNeighbours(root, maxRecordedNeighbours,
		[this, root](const DlCompletionTree* node) { return summariseNeighbour(node, root, recordedDepth - 1); });
}

// A neighbour of a finished graph's root has a model of its own: its subtree
// when it was expanded, its blocker's when blocked by a node of this graph or
// by a kept satisfiable label (whose node had the kept successor roles), and
// the merge of its concepts' caches when caches closed it. The arcs back to
// FROM belong to it in every case: a restriction added there that reaches
// back over them is a conflict.
std::shared_ptr<const modelCacheVask> DlSatTester::summariseNeighbour(const DlCompletionTree* node,
	const DlCompletionTree* from, unsigned depth)
{
	if (node == from || node->isIBlocked() || node->isNominalNode() || node->isDataNode())
		return nullptr;
	// an existential a cover stands for has no arc: the node's edges are not
	// all in the graph, so its model is unknown here
	auto covered = [this](const DlCompletionTree* n) {
		return std::binary_search(coveredNodes.begin(), coveredNodes.end(), n);
	};
	if (covered(node) || (node->isDBlocked() && covered(node->getDBlocker())))
		return nullptr;
	const DlCompletionTree* model = node;
	std::shared_ptr<modelCacheVask> summary;
	if (node->isDBlocked())
	{
		model = node->getDBlocker();
		if (const std::vector<const TRole*>* roles = satLabels.getSuccessorRoles(model))
		{
			summary = std::make_shared<modelCacheVask>(dlHeap, model, false);
			for (const TRole* R : *roles)
				summary->addExistsRole(R);
			depth = 0;	// the kept label's successors are gone
		}
		else if (!model->hasParent() || model->isBlocked() || model->isCached() || model->isNominalNode())
			return nullptr;
	}
	if (summary == nullptr && !model->isCached())
		summary = std::make_shared<modelCacheVask>(dlHeap, model, false);
	if (summary == nullptr)
	{
		// closed by caches: the model is the merge of the caches' models, and
		// its neighbours are theirs, when every cache with edges kept them
		summary = std::make_shared<modelCacheVask>(false);
		bool known = depth > 0;
		for (const CWDArray* label : { &model->getLabel().getSimpleLabel(), &model->getLabel().getComplexLabel() })
			for (const ConceptWDep& c : *label)
			{
				const modelCacheInterface* cache = dlHeap.getCache(c.bp());
				if (cache == nullptr || summary->merge(cache) != mcsSat || summary->getHasNominalNode())
					return nullptr;
				if (known && cache->getCacheType() == modelCacheVask::cacheType)
				{
					const auto* v = static_cast<const modelCacheVask*>(cache);
					if (!v->hasNeighbours())
						known = v->getExistsRoles().empty();
					else
						for (const modelCacheVask::Neighbour& n : v->getNeighbours())
							summary->addNeighbour(n);
				}
			}
		if (known)
			addArcNeighbours(*summary, node);
		summary->setNeighboursKnown(known);
		depth = 0;	// the neighbours are complete already
	}
	if (model != node || model->isCached())
	{
		modelCacheVask arcs(false);
		arcs.initRolesFromArcs(node);
		if (summary->merge(&arcs) != mcsSat)
			return nullptr;
	}
	if (summary->getState() != mcsSat)
		return nullptr;
	if (depth > 0 && model == node)
		summary->recordNeighbours(node, maxRecordedNeighbours,
			[this, node, depth](const DlCompletionTree* next) { return summariseNeighbour(next, node, depth - 1); });
	return summary;
}

void DlSatTester::addArcNeighbours(modelCacheVask& summary, const DlCompletionTree* node)
{
	// neighbours of unknown models: a restriction that reaches them is refused
	for (const auto* arcs : { &node->getParents(), &node->getChildren() })
		for (const DlCompletionTreeArc* arc : *arcs)
			if (arc->isValid())
			{
				modelCacheVask::Neighbour n;
				n.roles.push_back(arc->getRole());
				summary.addNeighbour(std::move(n));
			}
}

void DlSatTester::forallAdmissions(const DLVertex& v, DagIndex self, const TRole* S, std::vector<DagIndex>& added) const
{
	const RoleAutomaton& A = v.getRole()->getAutomaton();
	if (v.getRole()->isSimple())
	{
		// as applySimpleAutomaton: the filler goes over arcs the first
		// transition allows
		if (A.begin(RoleAutomaton::initial()) != A.end(RoleAutomaton::initial())
			&& (*A.begin(RoleAutomaton::initial()))->applicable(S))
			added.push_back(v.getC());
		return;
	}
	// as commonTacticBodyAllComplex: the states reached at the root by
	// epsilon moves, then one labelled move over the arc
	const DagIndex base = self - static_cast<DagIndex>(v.getState());
	std::vector<unsigned> states{ v.getState() };
	for (size_t i = 0; i < states.size(); ++i)
		for (const RATransition* t : A.getTransitions(states[i]))
			if (t->isEpsilon())
			{
				if (std::find(states.begin(), states.end(), t->target) == states.end())
					states.push_back(t->target);
			}
			else if (t->applicable(S))
				added.push_back(base + static_cast<DagIndex>(t->target));
}

bool DlSatTester::neighboursTakeForall(const modelCacheVask& model, DagIndex forall, unsigned depth)
{
	if (!model.hasNeighbours())
		return false;
	const DLVertex& v = dlHeap[forall];
	const TRole* R = v.getRole();
	if (R == nullptr || R->isDataRole())
		return false;
	if (!R->isSimple())
	{
		// a final state reached by epsilon moves puts the filler on the
		// root itself, which this check leaves alone
		const RoleAutomaton& A = R->getAutomaton();
		std::vector<unsigned> states{ v.getState() };
		for (size_t i = 0; i < states.size(); ++i)
			for (const RATransition* t : A.getTransitions(states[i]))
				if (t->isEpsilon() && std::find(states.begin(), states.end(), t->target) == states.end())
					states.push_back(t->target);
		if (std::find(states.begin(), states.end(), RoleAutomaton::final()) != states.end())
			return false;
	}
	std::vector<DagIndex> added;
	for (const modelCacheVask::Neighbour& n : model.getNeighbours())
	{
		added.clear();
		for (const TRole* S : n.roles)
			forallAdmissions(v, forall, S, added);
		if (added.empty())
			continue;
		if (n.summary == nullptr)
			return false;
		if (added.size() == 1)
		{
			if (!modelTakes(*n.summary, added.front(), depth))
				return false;
			continue;
		}
		// several states at once: their caches must merge with the model
		modelCacheVask merged(false);
		if (merged.merge(n.summary.get()) != mcsSat)
			return false;
		for (DagIndex c : added)
			if (merged.merge(fillsCache(c)) != mcsSat || merged.getHasNominalNode())
				return false;
	}
	return true;
}

bool DlSatTester::modelTakes(const modelCacheVask& model, DagIndex c, unsigned depth)
{
	if (model.canMerge(fillsCache(c)) == mcsSat)
		return true;
	if (depth == 0)
		return false;
	if (isNegative(c) && tagOf(c) == dtAnd)
	{
		// a disjunction holds where one of its parts does
		for (DagIndex k : dlHeap[c])
			if (modelTakes(model, dagNegate(k), depth - 1))
				return true;
		return false;
	}
	if (isPositive(c) && tagOf(c) == dtAll)
		return neighboursTakeForall(model, c, depth - 1);
	return false;
}

bool DlSatTester::modelTakes(const modelCacheInterface* model, DagIndex c)
{
	if (model->getCacheType() != modelCacheVask::cacheType || model->getState() != mcsSat || model->getHasNominalNode())
		return model->canMerge(fillsCache(c)) == mcsSat;
	return modelTakes(*static_cast<const modelCacheVask*>(model), c, maxTakeDepth);
}
