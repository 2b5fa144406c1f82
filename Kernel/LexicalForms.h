// The lexical spaces of the datatype map: from the text of a literal to the
// value it names, or nothing when the text is outside the datatype's
// lexical space (such a literal denotes no value).
#ifndef KERROW_LEXICALFORMS_H
#define KERROW_LEXICALFORMS_H

#include <optional>
#include <string>

#include "DataValue.h"

namespace lexical
{
/// the text without leading and trailing XML white space
std::string collapsed(const std::string& text);

std::optional<DataValue> integer(const std::string& text);
std::optional<DataValue> decimal(const std::string& text);
/// "numerator/denominator", the denominator positive
std::optional<DataValue> rational(const std::string& text);
std::optional<DataValue> doubleValue(const std::string& text);
std::optional<DataValue> floatValue(const std::string& text);
std::optional<DataValue> boolean(const std::string& text);
std::optional<DataValue> hexBinary(const std::string& text);
std::optional<DataValue> base64Binary(const std::string& text);
/// with a time zone unless REQUIREZONE is false and none is given; years
/// of more than 12 digits raise EKerrow (not supported)
std::optional<DataValue> dateTime(const std::string& text, bool requireZone);

/// a string without a language tag (the derived string types check their
/// lexical spaces with their automata)
std::optional<DataValue> plainString(const std::string& text);
/// rdf:PlainLiteral's "text@tag"
std::optional<DataValue> plainLiteral(const std::string& text);
/// rdf:XMLLiteral: well-balanced XML content, its value the content in a
/// canonical form (attributes sorted, empty elements as start and end tag,
/// comments dropped), so that two spellings of one fragment are one value
std::optional<DataValue> xmlLiteral(const std::string& text);
/// a string with a language tag (the tag must be well-formed)
std::optional<DataValue> langString(const std::string& text, const std::string& tag);
}

#endif
