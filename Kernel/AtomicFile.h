// A results file that is either complete or absent: the text goes to a
// temporary file beside the target, which takes the target's name only when
// everything was written. An interrupted or failed run never leaves a
// half-written file under the target's name.
#ifndef KERROW_ATOMICFILE_H
#define KERROW_ATOMICFILE_H

#include <fstream>
#include <string>

class AtomicFile
{
	std::string target;
	std::string temporary;
	std::ofstream out;
	bool committed = false;

public:
	/// opens the temporary file; throws EKerrow naming the target when it cannot
	explicit AtomicFile(const std::string& path);
	AtomicFile(const AtomicFile&) = delete;
	AtomicFile& operator=(const AtomicFile&) = delete;
	/// an uncommitted file is removed
	~AtomicFile();

	std::ostream& stream() { return out; }
	const std::string& temporaryPath() const { return temporary; }
	/// closes the file and gives it the target's name; throws EKerrow with
	/// the reason when the text could not be written or renamed
	void commit();
};

#endif
