// Undo actions tagged with the branching level at which their change was
// made. Restoring to a level runs, newest first, exactly the actions made
// above it; the cost is the number of such actions.
#ifndef KERROW_TRARESAVESTACK_H
#define KERROW_TRARESAVESTACK_H

#include <memory>
#include <vector>

#include "tRestorer.h"

class TRareSaveStack
{
public:
	/// one recorded change
	struct RestoreElement
	{
		/// the branching level at which the change happened
		unsigned level;
		std::unique_ptr<TRestorer> restorer;

		RestoreElement(unsigned l, TRestorer* p) : level(l), restorer(p) {}
	};

protected:
	std::vector<RestoreElement> elements;

public:
	TRareSaveStack() = default;
	TRareSaveStack(const TRareSaveStack&) = delete;
	TRareSaveStack& operator=(const TRareSaveStack&) = delete;

	/// records a change made at level; takes ownership of p
	void push(unsigned level, TRestorer* p) { elements.emplace_back(level, p); }
	/// undoes, newest first, every change made above level
	void restore(unsigned level)
	{
		while (!elements.empty() && elements.back().level > level)
		{
			// take the action out first: restore() may push new entries
			std::unique_ptr<TRestorer> p = std::move(elements.back().restorer);
			elements.pop_back();
			p->restore();
		}
	}
	/// discards every entry without undoing it
	void clear() { elements.clear(); }

	bool empty() const { return elements.empty(); }
	unsigned size() const { return static_cast<unsigned>(elements.size()); }
};

#endif
