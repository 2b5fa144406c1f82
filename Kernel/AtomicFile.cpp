/*
 * Writes to a temporary file named after target and process id, then renames it over the target.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "globaldef.h"

namespace {

std::string reason()
{
	return errno != 0 ? std::strerror(errno) : "write error";
}

} // namespace

AtomicFile::AtomicFile(const std::string& path)
	: target(path)
	, temporary(path + ".tmp-" + std::to_string(::getpid()))
{
	// Cleared so that reason() cannot report an older failure.
	errno = 0;
	std::error_code ec;
	if (std::filesystem::is_directory(target, ec))
		throw EKerrow("Cannot write '" + target + "': it is a directory");
	out.open(temporary, std::ios::trunc);
	if (!out)
		throw EKerrow("Cannot write '" + target + "': " + reason());
}

AtomicFile::~AtomicFile()
{
	if (!committed)
	{
		out.close();
		std::remove(temporary.c_str());
	}
}

void AtomicFile::commit()
{
	errno = 0;
	out.flush();
	out.close();
	// One test covers both flush and close, whose error bits persist.
	if (!out)
		throw EKerrow("Cannot write '" + target + "': " + reason());
	std::error_code ec;
	std::filesystem::rename(temporary, target, ec);
	if (ec)
		throw EKerrow("Cannot write '" + target + "': " + ec.message());
	// Set last, so after a throw above the destructor removes the temporary file.
	committed = true;
}
