/*
 * Opens the process-wide reasoning log, with level and file name given directly or read from a
 * configuration.
 */
#include "logging.h"

#include "configure.h"

LeveLogger LLM;
std::ofstream LL;

bool LeveLogger::initLogger(unsigned int level, const std::string& fileName)
{
	std::ofstream file(fileName, std::ios::trunc);
	if (!file)
		return true;	// the old log, if any, stays as it was
	// The file is already open here, so writers wait only while the stream and level are
	// exchanged.
	std::lock_guard<std::mutex> guard(writing);
	LL = std::move(file);
	allowedLevel = level;
	LL << "Init allowedLevel = " << level << "\n";
	return false;
}

bool LeveLogger::initLogger(Configuration& conf)
{
	if (conf.useSection("LeveLogger"))
		return true;
	const unsigned int level = conf.checkValue("allowedLevel") ? 0u : static_cast<unsigned int>(conf.getLong());
	if (conf.checkValue("file"))
		return true;
	return initLogger(level, conf.getValue());
}
