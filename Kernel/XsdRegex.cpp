/*
 * Compiles an XML Schema pattern into a deterministic StringAutomaton that accepts whole strings.
 * Parser turns the text into a tree of Nodes by recursive descent, Nfa::build turns the tree into
 * an automaton with empty moves, and xsdRegex turns sets of its states into single states of the
 * result. Character classes travel through all three steps as CharRanges, lists of inclusive code
 * point ranges. PCRE2 serves just to find out which code points a Unicode category holds.
 * Malformed or too large patterns end in an EKerrow.
 */
#include "XsdRegex.h"

// Must stand before the include: pcre2.h maps its generic names such as pcre2_compile to the 8-bit
// functions by this width.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "UnicodeBlocks.h"
#include "globaldef.h"

namespace
{
[[noreturn]] void malformed(const std::string& pattern, const std::string& why)
{
	throw EKerrow("pattern '" + pattern + "': " + why);
}

// --- the parsed expression ---

struct Node
{
	// chars is used by Chars alone; Concat and Alt take a list of parts, and Repeat has exactly
	// one, with its bounds in min and max.
	enum Kind { Chars, Concat, Alt, Repeat } kind = Chars;
	CharRanges chars;
	std::vector<std::unique_ptr<Node>> parts;
	int min = 0, max = 0;	// Repeat; max < 0: unbounded
};

/// the members of a Unicode category, from PCRE2's tables (computed once)
CharRanges unicodeCategory(const std::string& name)
{
	static std::mutex lock;
	static std::map<std::string, CharRanges> known;
	// Held during the whole computation, so threads that ask for the same name at once wait and
	// then find it in the map.
	std::lock_guard<std::mutex> guard(lock);
	auto found = known.find(name);
	if (found != known.end())
		return found->second;
	if (name.rfind("Is", 0) == 0)
	{
		std::optional<CharRanges> block = unicodeBlock(name.substr(2));
		if (!block)
			throw EKerrow("unknown Unicode block \\p{" + name + "} in a pattern");
		// a pattern matches characters, and surrogates are none
		CharRanges members = intersectionOf(*block, xmlChars());
		known.emplace(name, members);
		return members;
	}
	const std::string source = "^\\p{" + name + "}$";
	int error = 0;
	PCRE2_SIZE offset = 0;
	pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.c_str()), source.size(),
		PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
	if (code == nullptr)
		throw EKerrow("unknown Unicode category \\p{" + name + "} in a pattern");
	pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
	CharRanges members;
	for (std::uint32_t c = 0; c <= 0x10FFFF; ++c)
	{
		if (c >= 0xD800 && c <= 0xDFFF)
			continue;
		std::string subject;
		appendUtf8(subject, c);
		if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data, nullptr) >= 0)
		{
			// c rises, so the ranges come out sorted and neighbours join: after 41 the hit 42
			// extends the range to 41..42.
			if (!members.empty() && members.back().second + 1 == c)
				members.back().second = c;
			else
				members.emplace_back(c, c);
		}
	}
	pcre2_match_data_free(data);
	pcre2_code_free(code);
	known.emplace(name, members);
	return members;
}

// Recursive descent, one method for each grammar level: alternatives, branch, piece, atom. pos
// moves over code points, not bytes, and each of these methods leaves it just after what it has
// read. peek() does not check for the end, so its callers must know that text is left.
class Parser
{
	const std::string& pattern;
	std::vector<std::uint32_t> text;
	std::size_t pos = 0;

	bool atEnd() const { return pos >= text.size(); }
	std::uint32_t peek() const { return text[pos]; }
	[[noreturn]] void fail(const std::string& why) const { malformed(pattern, why); }

	std::unique_ptr<Node> chars(CharRanges r)
	{
		auto n = std::make_unique<Node>();
		n->chars = std::move(r);
		return n;
	}

	/// groups open at POS: deep nesting is refused, not a deep recursion
	int depth = 0;

	std::unique_ptr<Node> alternatives()
	{
		// The counter is shared by groups and character classes, and the whole pattern takes the
		// first level.
		if (++depth > 100)
			fail("groups nested more than 100 deep are not supported");
		auto alt = std::make_unique<Node>();
		alt->kind = Node::Alt;
		alt->parts.push_back(branch());
		while (!atEnd() && peek() == '|')
		{
			++pos;
			alt->parts.push_back(branch());
		}
		--depth;
		return alt;
	}

	std::unique_ptr<Node> branch()
	{
		// An empty branch gives a Concat without parts, which matches the empty string: a| accepts
		// "a" and "".
		auto seq = std::make_unique<Node>();
		seq->kind = Node::Concat;
		while (!atEnd() && peek() != '|' && peek() != ')')
			seq->parts.push_back(piece());
		return seq;
	}

	int number()
	{
		if (atEnd() || peek() < '0' || peek() > '9')
			fail("a number expected in a quantifier");
		long n = 0;
		while (!atEnd() && peek() >= '0' && peek() <= '9')
		{
			n = n * 10 + (peek() - '0');
			// Checked at each digit, so n cannot overflow however long the number is.
			if (n > 10000)
				fail("a quantifier above 10000 is not supported");
			++pos;
		}
		return static_cast<int>(n);
	}

	std::unique_ptr<Node> piece()
	{
		std::unique_ptr<Node> a = atom();
		if (atEnd())
			return a;
		int min = -1, max = -1;
		switch (peek())
		{
		case '?': min = 0, max = 1, ++pos; break;
		case '*': min = 0, max = -1, ++pos; break;
		case '+': min = 1, max = -1, ++pos; break;
		case '{':
			++pos;
			min = number();
			max = min;
			if (!atEnd() && peek() == ',')
			{
				++pos;
				// {2} gives 2 and 2, {2,5} gives 2 and 5, {2,} gives 2 and -1 for no upper bound.
				max = (!atEnd() && peek() == '}') ? -1 : number();
			}
			if (atEnd() || peek() != '}')
				fail("'}' expected");
			++pos;
			if (max >= 0 && max < min)
				fail("a quantifier {n,m} with m < n");
			break;
		default:
			return a;
		}
		auto r = std::make_unique<Node>();
		r->kind = Node::Repeat;
		r->min = min;
		r->max = max;
		r->parts.push_back(std::move(a));
		return r;
	}

	std::unique_ptr<Node> atom()
	{
		const std::uint32_t c = peek();
		switch (c)
		{
		case '(':
		{
			++pos;
			auto inner = alternatives();
			if (atEnd() || peek() != ')')
				fail("')' expected");
			++pos;
			return inner;
		}
		case '[': return chars(classExpr());
		case '.':
			++pos;
			return chars(complementOf({{'\n', '\n'}, {'\r', '\r'}}));
		case '\\': return chars(escape());
		// A second quantifier lands here, because piece() takes one at most: a** is refused.
		case '?': case '*': case '+': case '{': case '}': case ']': case ')':
			fail("a metacharacter out of place");
		default:
			++pos;
			return chars({{c, c}});
		}
	}

	/// after '\\'
	CharRanges escape()
	{
		++pos;
		if (atEnd())
			fail("a pattern ends in '\\'");
		const std::uint32_t c = text[pos++];
		switch (c)
		{
		case 'n': return {{'\n', '\n'}};
		case 'r': return {{'\r', '\r'}};
		case 't': return {{'\t', '\t'}};
		case '\\': case '|': case '.': case '?': case '*': case '+': case '(': case ')': case '{': case '}':
		case '-': case '[': case ']': case '^':
			return {{c, c}};
		case 's': return {{'\t', '\n'}, {'\r', '\r'}, {' ', ' '}};
		case 'S': return complementOf({{'\t', '\n'}, {'\r', '\r'}, {' ', ' '}});
		case 'i': return nameStartChars();
		case 'I': return complementOf(nameStartChars());
		case 'c': return nameChars();
		case 'C': return complementOf(nameChars());
		case 'd': return unicodeCategory("Nd");
		case 'D': return complementOf(unicodeCategory("Nd"));
		case 'w': return wordChars();
		case 'W': return complementOf(wordChars());
		case 'p':
		case 'P':
		{
			if (atEnd() || peek() != '{')
				fail("'{' expected after \\p");
			std::string name;
			for (++pos; !atEnd() && peek() != '}'; ++pos)
				name += static_cast<char>(peek());
			if (atEnd())
				fail("'}' expected after \\p{");
			++pos;
			CharRanges r = unicodeCategory(name);
			return c == 'p' ? r : complementOf(r);
		}
		default:
			fail("unknown escape");
		}
	}

	static CharRanges wordChars()
	{
		return complementOf(unionOf(unionOf(unicodeCategory("P"), unicodeCategory("Z")), unicodeCategory("C")));
	}

	/// at '['
	CharRanges classExpr()
	{
		if (++depth > 100)
			fail("character classes nested more than 100 deep are not supported");
		++pos;
		bool negated = false;
		if (!atEnd() && peek() == '^')
			negated = true, ++pos;
		CharRanges set;
		bool first = true;
		while (true)
		{
			if (atEnd())
				fail("']' expected");
			const std::uint32_t c = peek();
			// A ']' right after '[' or '[^' is a member, so []a] holds ']' and 'a', and [] fails
			// for want of an end.
			if (c == ']' && !first)
				break;
			// Subtraction ends the class: in [a-z-[aeiou]] the inner call reads up to its own ']',
			// the outer ']' must follow, and the consonants remain. A '^' negates the outer set
			// before the subtraction.
			if (c == '-' && pos + 1 < text.size() && text[pos + 1] == '[')
			{
				++pos;
				const CharRanges subtracted = classExpr();
				if (atEnd() || peek() != ']')
					fail("']' expected after a subtraction");
				++pos;
				CharRanges result = negated ? complementOf(set) : set;
				--depth;
				return intersectionOf(result, complementOf(subtracted));
			}
			first = false;
			if (c == '\\')
			{
				const std::size_t before = pos;
				CharRanges e = escape();
				// Only an escape for one character can start a range. \p is excluded by its
				// letter, since a category may hold a single code point, as Zl does.
				const bool single = e.size() == 1 && e[0].first == e[0].second && text[before + 1] != 'p';
				if (single && rangeFollows())
					set = unionOf(set, {{e[0].first, rangeEnd(e[0].first)}});
				else
					set = unionOf(set, e);
				continue;
			}
			if (c == '[')
				fail("'[' inside a character class");
			++pos;
			if (rangeFollows())
				set = unionOf(set, {{c, rangeEnd(c)}});
			else
				set = unionOf(set, {{c, c}});
		}
		++pos;
		--depth;
		return negated ? complementOf(set) : set;
	}

	bool rangeFollows() const
	{
		// A '-' before ']' is a plain member, as in [a-], and one before '[' starts a subtraction.
		return pos + 1 < text.size() && text[pos] == '-' && text[pos + 1] != ']' && text[pos + 1] != '[';
	}

	std::uint32_t rangeEnd(std::uint32_t from)
	{
		++pos;	// '-'
		std::uint32_t to;
		if (peek() == '\\')
		{
			CharRanges e = escape();
			if (e.size() != 1 || e[0].first != e[0].second)
				fail("a range must end in a single character");
			to = e[0].first;
		}
		else
			to = text[pos++];
		if (to < from)
			fail("a character range runs backwards");
		return to;
	}

public:
	explicit Parser(const std::string& p) : pattern(p)
	{
		if (!decodeUtf8(p, text))
			fail("not UTF-8");
	}

	std::unique_ptr<Node> parse()
	{
		auto n = alternatives();
		if (!atEnd())
			fail("unbalanced ')'");
		return n;
	}
};

// --- Thompson automaton, then subsets ---

struct Nfa
{
	struct State
	{
		std::vector<std::pair<CharRanges, unsigned>> moves;
		std::vector<unsigned> empty;
	};
	std::vector<State> states;

	unsigned add()
	{
		states.emplace_back();
		return static_cast<unsigned>(states.size() - 1);
	}

	/// a fragment from a new start to a new end
	std::pair<unsigned, unsigned> build(const Node& n)
	{
		// States are named by index because add() may move the vector's storage during the
		// recursion.
		const unsigned s = add(), e = add();
		switch (n.kind)
		{
		case Node::Chars:
			states[s].moves.emplace_back(n.chars, e);
			break;
		case Node::Concat:
		{
			unsigned at = s;
			for (const auto& p : n.parts)
			{
				auto [ps, pe] = build(*p);
				states[at].empty.push_back(ps);
				at = pe;
			}
			states[at].empty.push_back(e);
			break;
		}
		case Node::Alt:
			for (const auto& p : n.parts)
			{
				auto [ps, pe] = build(*p);
				states[s].empty.push_back(ps);
				states[pe].empty.push_back(e);
			}
			break;
		case Node::Repeat:
		{
			// An automaton cannot count, so the part is built anew for every repetition. a{2,4}
			// becomes two required copies and two that can be skipped; a{2,} becomes two required
			// copies and a looping one.
			unsigned at = s;
			for (int k = 0; k < n.min; ++k)
			{
				auto [ps, pe] = build(*n.parts[0]);
				states[at].empty.push_back(ps);
				at = pe;
			}
			if (n.max < 0)
			{
				auto [ps, pe] = build(*n.parts[0]);
				states[at].empty.push_back(ps);
				states[pe].empty.push_back(ps);
				states[pe].empty.push_back(e);
			}
			else
				for (int k = n.min; k < n.max; ++k)
				{
					auto [ps, pe] = build(*n.parts[0]);
					states[at].empty.push_back(ps);
					states[at].empty.push_back(e);
					at = pe;
				}
			// Lets the last copy finish, and for max < 0 lets the looping copy be skipped: with
			// min 0 it is the path on which a* matches the empty string.
			states[at].empty.push_back(e);
			break;
		}
		}
		return {s, e};
	}

	std::set<unsigned> closure(std::set<unsigned> set) const
	{
		std::vector<unsigned> todo(set.begin(), set.end());
		while (!todo.empty())
		{
			const unsigned k = todo.back();
			todo.pop_back();
			// insert reports whether t is new, so the walk ends even on the loops that Repeat
			// makes.
			for (unsigned t : states[k].empty)
				if (set.insert(t).second)
					todo.push_back(t);
		}
		return set;
	}
};
}

const CharRanges& nameStartChars()
{
	static const CharRanges chars = {{':', ':'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6},
		{0xF8, 0x2FF}, {0x370, 0x37D}, {0x37F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
		{0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
	return chars;
}

const CharRanges& nameChars()
{
	static const CharRanges chars = unionOf(nameStartChars(),
		{{'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}});
	return chars;
}

StringAutomaton xsdRegex(const std::string& pattern)
{
	const std::unique_ptr<Node> tree = Parser(pattern).parse();
	Nfa nfa;
	// plain names, not a structured binding: older compilers (the fuzz
	// build's clang) cannot capture bindings in the lambda below
	const std::pair<unsigned, unsigned> ends = nfa.build(*tree);
	const unsigned start = ends.first, end = ends.second;

	std::map<std::set<unsigned>, unsigned> index;
	std::vector<std::set<unsigned>> sets;
	std::vector<StringAutomaton::State> dfa;
	// Numbers each set on first sight and keeps sets and dfa in step, so a set's number is its
	// position in both.
	auto stateOf = [&](const std::set<unsigned>& s) {
		auto [it, added] = index.emplace(s, static_cast<unsigned>(sets.size()));
		if (added)
		{
			if (sets.size() > 20000)
				throw EKerrow("pattern '" + pattern + "' needs too many states: not supported");
			sets.push_back(s);
			StringAutomaton::State st;
			st.accepting = s.count(end) != 0;
			dfa.push_back(st);
		}
		return it->second;
	};
	stateOf(nfa.closure({start}));
	for (std::size_t k = 0; k < sets.size(); ++k)
	{
		// A copy, because stateOf() may grow sets and so move its elements.
		const std::set<unsigned> current = sets[k];
		// Behaviour can change only at the start of a range or just after its end. Moves on a..z
		// and m give cuts at 0, a, m, n and '{', and one test at each cut speaks for all code
		// points up to the next.
		std::set<std::uint32_t> cuts = {0};
		for (unsigned s : current)
			for (const auto& [ranges, t] : nfa.states[s].moves)
				for (const auto& [lo, hi] : ranges)
				{
					cuts.insert(lo);
					if (hi < 0x10FFFF)
						cuts.insert(hi + 1);
				}
		std::vector<std::pair<std::uint32_t, unsigned>> edges;
		for (std::uint32_t cut : cuts)
		{
			std::set<unsigned> next;
			for (unsigned s : current)
				for (const auto& [ranges, t] : nfa.states[s].moves)
					for (const auto& [lo, hi] : ranges)
						if (lo <= cut && cut <= hi)
							next.insert(t);
			// No move gives the empty set, a state of its own that does not accept and leads back
			// to itself, so every code point has a target.
			const unsigned target = stateOf(nfa.closure(next));
			// An edge holds from its cut up to the next edge, so equal neighbours need one entry.
			if (edges.empty() || edges.back().second != target)
				edges.emplace_back(cut, target);
		}
		dfa[k].edges = std::move(edges);
	}
	return StringAutomaton(std::move(dfa)).intersect(StringAutomaton::all());
}
