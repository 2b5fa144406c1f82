// The regular expressions of XML Schema (the pattern facet) as string
// automata: branches, quantifiers, character classes with ranges, negation
// and subtraction, the single- and multi-character escapes, and the Unicode
// categories \p{..} (their members are taken from PCRE2's Unicode tables)
// and the Unicode blocks \p{IsBasicLatin} of the pattern grammar.
#ifndef KERROW_XSDREGEX_H
#define KERROW_XSDREGEX_H

#include <string>

#include "StringAutomaton.h"

/// the strings matching PATTERN entirely; EKerrow for a malformed pattern
StringAutomaton xsdRegex(const std::string& pattern);

/// the characters of XML names: the first one (\i) and the others (\c)
const CharRanges& nameStartChars();
const CharRanges& nameChars();

#endif
