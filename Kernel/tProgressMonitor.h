// Progress reports of classification, and the cancellation question the TBox
// asks between entries. The defaults do nothing and never cancel.
#ifndef KERROW_TPROGRESSMONITOR_H
#define KERROW_TPROGRESSMONITOR_H

#include <string>

class TProgressMonitor
{
public:
	virtual ~TProgressMonitor() = default;
	/// classification of n concepts and individuals begins
	virtual void setClassificationStarted(unsigned /*n*/) {}
	/// the entry of that name is classified next
	virtual void setCurrentClass(const char* /*name*/) {}
	/// the same with the whole name, which may hold NUL bytes; the
	/// classifiers call this one
	virtual void setCurrentClassName(const std::string& name) { setCurrentClass(name.c_str()); }
	virtual void setRealisationStarted(unsigned /*n*/) {}
	virtual void setCurrentIndividual(const char* /*name*/) {}
	/// the last entry is done (also after a cancellation)
	virtual void setFinished() {}
	/// whether the user wants the classification stopped
	virtual bool isCancelled() { return false; }
};

// the console monitor the TBox makes for verbose runs
#include "ConsoleProgressMonitor.h"

#endif
