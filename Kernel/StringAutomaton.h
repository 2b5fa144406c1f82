// A regular set of strings over the XML characters as a complete
// deterministic automaton whose edges carry ranges of code points. Closed
// under intersection, union and complement; counts and lists its strings.
// Patterns, the derived string types, lengths and finite sets of strings
// all become such automata when they meet.
#ifndef KERROW_STRINGAUTOMATON_H
#define KERROW_STRINGAUTOMATON_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// a set of code points as sorted disjoint closed ranges
typedef std::vector<std::pair<std::uint32_t, std::uint32_t>> CharRanges;

/// the characters XML allows
const CharRanges& xmlChars();
CharRanges complementOf(const CharRanges& set);
CharRanges unionOf(const CharRanges& a, const CharRanges& b);
CharRanges intersectionOf(const CharRanges& a, const CharRanges& b);

class StringAutomaton
{
public:
	struct State
	{
		bool accepting = false;
		/// (first code point, target): each edge runs to the next one's
		/// first code point; the first starts at 0, the last ends at 0x10FFFF
		std::vector<std::pair<std::uint32_t, unsigned>> edges;
	};

private:
	std::vector<State> states;	// state 0 is the start

	unsigned target(unsigned state, std::uint32_t c) const;
	/// the states from which an accepting one is reachable
	std::vector<bool> live() const;
	enum class Op { And, Or, Xor };
	static StringAutomaton product(const StringAutomaton& a, const StringAutomaton& b, Op op);

public:
	explicit StringAutomaton(std::vector<State> s) : states(std::move(s)) {}

	/// every string of XML characters
	static StringAutomaton all();
	static StringAutomaton none();
	/// the strings whose length (in characters) lies in [MIN, MAX]; MAX < 0: unbounded
	static StringAutomaton lengths(long min, long max);
	static StringAutomaton single(const std::string& utf8);

	bool contains(const std::string& utf8) const;
	StringAutomaton intersect(const StringAutomaton& other) const { return product(*this, other, Op::And); }
	StringAutomaton unite(const StringAutomaton& other) const { return product(*this, other, Op::Or); }
	/// the strings in exactly one of the two
	StringAutomaton symmetricDifference(const StringAutomaton& other) const { return product(*this, other, Op::Xor); }
	/// within the strings of XML characters
	StringAutomaton complement() const;

	/// the number of strings, at most LIMIT (LIMIT for an infinite set)
	std::size_t countUpTo(std::size_t limit) const;
	/// some strings, at most LIMIT (all of a set that has no more)
	std::vector<std::string> someStrings(std::size_t limit) const;
	bool sameAs(const StringAutomaton& other) const { return symmetricDifference(other).countUpTo(1) == 0; }
	std::size_t size() const { return states.size(); }
};

/// UTF-8 of one code point
void appendUtf8(std::string& out, std::uint32_t c);
/// the code points of UTF-8 TEXT; false for text that is no UTF-8
bool decodeUtf8(const std::string& text, std::vector<std::uint32_t>& out);

#endif
