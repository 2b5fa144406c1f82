// The levelled reasoning log: one file stream with a threshold. Messages of a
// level above the threshold are not written; before the log is opened
// nothing is written at all.
#ifndef KERROW_LOGGING_H
#define KERROW_LOGGING_H

#include <fstream>
#include <string>

class Configuration;

class LeveLogger
{
	unsigned int allowedLevel = 0;

public:
	/// opens the log on fileName (replacing it) and sets the level; true when
	/// the file cannot be opened (nothing changes then)
	bool initLogger(unsigned int level, const std::string& fileName);
	/// the same from section "LeveLogger": key "file" required, key
	/// "allowedLevel" optional (0)
	bool initLogger(Configuration& conf);

	unsigned int getAllowedLevel() const { return allowedLevel; }
	/// a message of this level is to be written
	bool isWritable(unsigned int level) const { return level <= allowedLevel; }
};

// process-wide: see Kernel/Kernel.h
extern LeveLogger LLM;
// process-wide: see Kernel/Kernel.h
extern std::ofstream LL;

/// true when a message of the level goes to the log
#define CHECK_LL(level) (LLM.isWritable(level) && LL.is_open())
/// writes the streamed expression to the log when its level is allowed
#define LL_WRITE(level, stuff) \
	do { if (CHECK_LL(level)) LL << stuff; } while (0)

#endif
