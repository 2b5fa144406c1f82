/*
 * Rewrites a percentage in place on a stream whenever its whole-number value changes.
 */
#include "ConsoleProgressMonitor.h"

#include <iomanip>

CPPI::CPPI(std::ostream& o) : out(o)
{
	out << "   0%";
}

CPPI::CPPI(unsigned l, std::ostream& o) : CPPI(o)
{
	setLimit(l);
	setIndicator(0);
}

void CPPI::expose()
{
	if (limit == 0)
		return;	// nothing to measure against
	// The cast truncates: 1 of 300 gives 0, so nothing is rewritten.
	curPercent = static_cast<unsigned>(static_cast<float>(current) / static_cast<float>(limit) * 100.0f);
	if (curPercent == oldPercent)
		return;
	out << "\b\b\b\b\b" << std::setw(4) << curPercent << "%" << std::flush;
	oldPercent = curPercent;
}
