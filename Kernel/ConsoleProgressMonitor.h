// A progress monitor for the command-line driver: a percentage updated in
// place on the standard error stream.
#ifndef KERROW_CONSOLEPROGRESSMONITOR_H
#define KERROW_CONSOLEPROGRESSMONITOR_H

#include <iostream>

#include "ProgressIndicatorInterface.h"
#include "tProgressMonitor.h"

/// a percentage, always five characters wide, rewritten over itself
class CPPI : public ProgressIndicatorInterface
{
protected:
	unsigned oldPercent = 0;
	unsigned curPercent = 0;
	std::ostream& out;

	void expose() override;

public:
	/// writes "   0%" at once
	explicit CPPI(std::ostream& o = std::cerr);
	CPPI(unsigned l, std::ostream& o = std::cerr);
};

class ConsoleProgressMonitor : public TProgressMonitor
{
protected:
	CPPI ind;

public:
	explicit ConsoleProgressMonitor(std::ostream& o = std::cerr) : ind(o) {}
	void setClassificationStarted(unsigned n) override
	{
		ind.setLimit(n);
		ind.setIndicator(0);
	}
	void setCurrentClass(const char*) override { ind.incIndicator(1); }
};

#endif
