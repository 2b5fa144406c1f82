// The levelled reasoning log: one file stream with a threshold. Messages of a
// level above the threshold are not written; before the log is opened
// nothing is written at all. The log is the one object all kernels of the
// process share: every write, and the opening, hold the logger's mutex, so
// messages of kernels on different threads never interleave within a line.
#ifndef KERROW_LOGGING_H
#define KERROW_LOGGING_H

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>

class Configuration;

class LeveLogger
{
	std::atomic<unsigned int> allowedLevel{0};
	std::mutex writing;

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
	/// held by every write to the log
	std::mutex& writeLock() { return writing; }
};

/// the reasoning log's level and lock (shared: see above)
extern LeveLogger LLM;
/// the reasoning log; written only under LLM.writeLock()
extern std::ofstream LL;

/// writes the streamed expression to the log when its level is allowed
#define LL_WRITE(level, stuff) \
	do { \
		if (LLM.isWritable(level)) \
		{ \
			std::lock_guard<std::mutex> logGuard(LLM.writeLock()); \
			if (LL.is_open()) \
				LL << stuff; \
		} \
	} while (0)

#endif
