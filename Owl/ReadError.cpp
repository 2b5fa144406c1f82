/*
 * Builds the text of a read error, leaving out an unknown position: a.owl:3:7: text, a.owl:3: text
 * without a column, a.owl: text without a line.
 */
#include "OwlReader.h"

namespace owl {

static std::string located(const std::string& source, SourcePos pos, const std::string& message) {
	std::string text = source;
	if (pos.line != 0) {
		text += ':' + std::to_string(pos.line);
		if (pos.column != 0)
			text += ':' + std::to_string(pos.column);
	}
	return text + ": " + message;
}

ReadError::ReadError(std::string source, SourcePos pos, std::string message)
    : std::runtime_error(located(source, pos, message)),
      source_(std::move(source)), pos_(pos), message_(std::move(message)) {}

}  // namespace owl
