/*
 * Places vertices in the class hierarchy and runs the marked walks its searches use. A new vertex
 * first gets its parents and children in its own lists; incorporateSynonym then looks for a vertex
 * present in both, and if there is none, incorporate makes the neighbours link back. The walks use
 * explicit stacks and label marks shared by all vertices, which the classification makes stale
 * between its phases.
 */
#include "taxVertex.h"

#include <cstddef>

#include "taxNamEntry.h"

TWalkLabeller<TaxonomyVertex::CheckTag> TaxonomyVertex::checkLab;
TWalkLabeller<TaxonomyVertex::ValuedTag> TaxonomyVertex::valuedLab;

TaxonomyVertex::TaxonomyVertex(ClassifiableEntry* entry) : sample(entry)
{
	kr_assert(entry != nullptr);
	entry->setTaxVertex(this);
}

void TaxonomyVertex::addSynonym(ClassifiableEntry* entry)
{
	synonyms.push_back(entry);
	entry->setTaxVertex(this);
}

// Order is not kept: removing B from A, B, C, D leaves A, D, C.
bool TaxonomyVertex::removeLink(bool upDirection, TaxonomyVertex* v)
{
	TaxonomyLink& list = links(upDirection);
	for (auto p = list.begin(); p != list.end(); ++p)
		if (*p == v)
		{
			*p = list.back();
			list.pop_back();
			return true;
		}
	return false;
}

void TaxonomyVertex::incorporate()
{
	// No vertex may be in both lists; insertEntry rules that out through incorporateSynonym. If A
	// is a parent, C a child and A links straight to C, both ends of that link go and only the
	// path through this vertex remains.
	for (TaxonomyVertex* child : downLinks)
	{
		for (TaxonomyVertex* parent : upLinks)
			if (child->removeLink(true, parent))
				parent->removeLink(false, child);
		child->addNeighbour(true, this);
	}
	for (TaxonomyVertex* parent : upLinks)
		parent->addNeighbour(false, this);
}

TaxonomyVertex* TaxonomyVertex::incorporateSynonym(bool insert)
{
	TaxonomyVertex* equal = nullptr;
	for (TaxonomyVertex* parent : upLinks)
	{
		for (TaxonomyVertex* child : downLinks)
			if (parent == child)
			{
				equal = parent;
				break;
			}
		if (equal != nullptr)
			break;
	}
	if (equal == nullptr)
		return nullptr;

	if (insert)
	{
		// addSynonym repoints each entry's taxVertex to the surviving vertex, so insertEntry can
		// delete this one without leaving entries that point at it.
		equal->addSynonym(sample);
		for (ClassifiableEntry* syn : synonyms)
			equal->addSynonym(syn);
		return equal;
	}
	// a query equivalent to an existing class shows that class's entries as
	// its equivalents, and that class's neighbours as its own (the equivalent
	// itself is neither a strict parent nor a strict child)
	mirror(*equal);
	return equal;
}

void TaxonomyVertex::mirror(const TaxonomyVertex& v)
{
	// The copied links are one-way: the neighbours do not link back, and the entries keep their
	// own taxVertex.
	synonyms.clear();
	synonyms.push_back(v.sample);
	synonyms.insert(synonyms.end(), v.synonyms.begin(), v.synonyms.end());
	upLinks = v.upLinks;
	downLinks = v.downLinks;
}

void TaxonomyVertex::propagateValueUp(bool value)
{
	if (isValued())
	{
		kr_assert(getValue() == value);
		return;
	}
	// iterative: told hierarchies can be very deep
	std::vector<TaxonomyVertex*> stack{this};
	while (!stack.empty())
	{
		TaxonomyVertex* v = stack.back();
		stack.pop_back();
		// Two parents can push the same grandparent before it is valued; its second pop ends here.
		if (v->isValued())
		{
			kr_assert(v->getValue() == value);
			continue;
		}
		v->setValued(value);
		for (TaxonomyVertex* parent : v->upLinks)
			if (!parent->isValued())
				stack.push_back(parent);
	}
}

void TaxonomyVertex::propagateOne(std::vector<TaxonomyVertex*>& list)
{
	std::vector<TaxonomyVertex*> stack{this};
	while (!stack.empty())
	{
		TaxonomyVertex* v = stack.back();
		stack.pop_back();
		if (v->isChecked())
			continue;
		// The marks outlive the call: a vertex counts once per label, so another walk raises its
		// counter only after checkLab has moved on.
		v->setChecked();
		v->incCommon();
		list.push_back(v);
		// reversed, so children are collected in their order
		for (auto p = v->downLinks.rbegin(); p != v->downLinks.rend(); ++p)
			if (!(*p)->isChecked())
				stack.push_back(*p);
	}
}

void TaxonomyVertex::printSynonyms(std::ostream& o) const
{
	kr_assert(sample != NULL);
	if (synonyms.empty())
	{
		o << '"' << sample->getName() << '"';
		return;
	}
	o << "(\"" << sample->getName();
	for (const ClassifiableEntry* syn : synonyms)
		o << "\"=\"" << syn->getName();
	o << "\")";
}

void TaxonomyVertex::printNeighbours(std::ostream& o, bool upDirection) const
{
	const TaxonomyLink& list = neighbour(upDirection);
	o << " {" << list.size() << ":";
	for (const TaxonomyVertex* v : list)
		o << " \"" << v->sample->getName() << '"';
	o << "}";
}

void TaxonomyVertex::print(std::ostream& o) const
{
	printSynonyms(o);
	printNeighbours(o, true);
	printNeighbours(o, false);
	o << "\n";
}
