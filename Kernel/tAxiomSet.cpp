// Absorption of general axioms into told descriptions and role domains.
#include "tAxiomSet.h"

#include "dlTBox.h"

TAxiomSet::~TAxiomSet()
{
	for (TAxiom* p : axiomList)
		delete p;
}

bool TAxiomSet::initAbsorptionFlags(const std::string& flags)
{
	if (flags.size() != 5)
		return true;

	switch (flags[0])
	{
	case 'c': useAbsorption = true; break;
	case 'n': useAbsorption = false; break;
	default: return true;
	}
	useRoleAbsorption = flags[1] == 'e' || flags[1] == 'f';
	useFillerAbsorption = flags[1] == 'f';

	conceptFirst = roleFirst = conceptLast = roleLast = false;
	switch (flags[4])
	{
	case 'C': conceptLast = roleFirst = true; break;
	case 'R': roleLast = conceptFirst = true; break;
	default:
		switch (flags[2])
		{
		case 'C': conceptFirst = true; break;
		case 'R': roleFirst = true; break;
		default: return true;
		}
	}
	simplifyFirst = flags[2] == 'S';
	return false;
}

bool TAxiomSet::isAbsorptionFlagsCorrect(bool useRangeDomain) const
{
	if (!useAbsorption)
		return true;
	if (!useRangeDomain)
		return !useRoleAbsorption;
	if (conceptFirst == roleFirst)
		return false;
	return !((conceptLast && roleLast) || (conceptFirst && conceptLast) || (roleFirst && roleLast));
}

void TAxiomSet::addAxiom(DLTree* C, DLTree* D)
{
	TAxiom* p = new TAxiom;
	p->add(C);
	p->add(createSNFNot(D));
	insertGCI(p);
}

bool TAxiomSet::absorbIntoConcept(TAxiom* p)
{
	if (!p->absorbIntoConcept())
		return false;
	changed = true;
	return true;
}

// (some R TOP) goes to the domain of R as it is. Any other existential
// puts a disjunction into the domain, on every node with an R-successor;
// with filler absorption a primitive name in its filler takes the axiom
// instead, and the rule then fires only where that name holds.
bool TAxiomSet::absorbIntoDomain(TAxiom* p)
{
	if (!useRoleAbsorption)
		return false;
	const bool intoFiller = useFillerAbsorption && !p->hasTopFilledExistential() && p->absorbIntoFiller();
	if (!intoFiller && !p->absorbIntoDomain())
		return false;
	changed = true;
	return true;
}

bool TAxiomSet::split(TAxiom* p)
{
	bool splitted = false;
	for (size_t i = p->findSplit(); i < p->size(); i = p->findSplit())
	{
		TAxiom* part = p->splitAt(i);
		if (splitParts != nullptr)
			splitParts->push_back(part);
		else
			insertGCI(part);
		splitted = true;
	}
	if (splitted)
		changed = true;
	return splitted;
}

// Every restart follows a change that cannot repeat forever: flattening and
// splitting make trees smaller, and each defined name is unfolded at most
// once per axiom (see TAxiom::unfoldName).
bool TAxiomSet::absorbGCI(TAxiom* p)
{
	for (;;)
	{
		if (simplifyFirst && p->simplify())
			continue;
		if (conceptFirst && absorbIntoConcept(p))
			return true;
		if (roleFirst && absorbIntoDomain(p))
			return true;
		if (roleFirst && !conceptLast && absorbIntoConcept(p))
			return true;
		if (conceptFirst && !roleLast && absorbIntoDomain(p))
			return true;
		if (!simplifyFirst && p->simplify())
			continue;
		if (conceptLast && absorbIntoConcept(p))
			return true;
		if (roleLast && absorbIntoDomain(p))
			return true;
		if (split(p))
			continue;
		return false;
	}
}

void TAxiomSet::absorbWithParts(TAxiom* p)
{
	// the parts are absorbed at once rather than in the next pass: a
	// conjunction of n nested to the left splits one part a pass, and every
	// pass goes over every axiom left (n^2). The list gets the same order as
	// pass after pass would give it: each part, with its own parts before
	// it, before the axiom it came from.
	struct Frame
	{
		TAxiom* axiom;
		bool absorbed = false;
		AxiomVector parts;
		size_t next = 0;
	};
	std::vector<Frame> stack;
	auto open = [&](TAxiom* q) {
		stack.push_back(Frame{ q, false, {}, 0 });
		splitParts = &stack.back().parts;
		stack.back().absorbed = absorbGCI(q);
		splitParts = nullptr;
	};
	try
	{
		open(p);
		while (!stack.empty())
		{
			Frame& f = stack.back();
			if (f.next < f.parts.size())
			{
				TAxiom* part = f.parts[f.next++];
				open(part);
				continue;
			}
			if (f.absorbed)
				delete f.axiom;
			else
				insertGCI(f.axiom);
			stack.pop_back();
		}
	}
	catch (...)
	{
		// the set deletes with the TBox what it holds
		splitParts = nullptr;
		for (Frame& f : stack)
		{
			insertGCI(f.axiom);
			axiomList.insert(axiomList.end(), f.parts.begin() + static_cast<std::ptrdiff_t>(f.next), f.parts.end());
		}
		throw;
	}
}

unsigned int TAxiomSet::absorb()
{
	if (useAbsorption)
		do
		{
			changed = false;
			AxiomVector pass;
			pass.swap(axiomList);
			std::size_t next = 0;
			try
			{
				for (; next < pass.size(); ++next)
				{
					tbox.preprocessingStep();
					absorbWithParts(pass[next]);
				}
			}
			catch (...)
			{
				// stopped: the axioms of the pass not yet placed go back to
				// the set, which deletes them with the TBox
				axiomList.insert(axiomList.end(), pass.begin() + static_cast<std::ptrdiff_t>(next), pass.end());
				throw;
			}
		} while (changed);
	return static_cast<unsigned int>(axiomList.size());
}

DLTree* TAxiomSet::getGCI()
{
	DLTree* result = createTop();
	for (TAxiom* p : axiomList)
		result = createSNFAnd(result, p->createAnAxiom());
	return result;
}
