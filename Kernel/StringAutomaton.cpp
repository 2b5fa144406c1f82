/*
 * Builds and combines deterministic automata whose edges split the whole code point range at each
 * state. The factories lay out small state tables by hand, and product() derives all combinations
 * by walking two automata in step. Operations that could let in characters outside XML finish by
 * intersecting with all(). Counting and listing first ask live() which states can still reach
 * acceptance, so that they never follow a branch that yields no string. Text enters through
 * decodeUtf8 and leaves through appendUtf8.
 */
#include "StringAutomaton.h"

#include <algorithm>
#include <deque>
#include <map>

#include "globaldef.h"

namespace
{
constexpr std::uint32_t lastCodePoint = 0x10FFFF;
/// lengths beyond this become no automaton: the states would not fit
constexpr long maxLengthStates = 100000;

/// edges of a state that sends SET to IN and everything else to OUT
std::vector<std::pair<std::uint32_t, unsigned>> edgesOf(const CharRanges& set, unsigned in, unsigned out)
{
	// SET must be sorted and disjoint, as the gaps are found in one pass. With SET {9-10} the
	// edges are (0, out), (9, in), (11, out). A range ending at the last code point moves next
	// past it, so no closing edge is added.
	std::vector<std::pair<std::uint32_t, unsigned>> edges;
	std::uint32_t next = 0;
	for (const auto& [lo, hi] : set)
	{
		if (lo > next)
			edges.emplace_back(next, out);
		edges.emplace_back(lo, in);
		next = hi + 1;
	}
	if (next <= lastCodePoint)
		edges.emplace_back(next, out);
	return edges;
}

// Counts the XML characters within [lo, hi] by summing the overlaps: for 0 to 0x1F these are 9,
// 0xA and 0xD, so 3.
std::uint64_t widthInXml(std::uint32_t lo, std::uint32_t hi)
{
	std::uint64_t n = 0;
	for (const auto& [a, b] : xmlChars())
		if (a <= hi && b >= lo)
			n += std::min(b, hi) - std::max(a, lo) + 1;
	return n;
}
}

const CharRanges& xmlChars()
{
	static const CharRanges chars = {{0x9, 0xA}, {0xD, 0xD}, {0x20, 0xD7FF}, {0xE000, 0xFFFD}, {0x10000, 0x10FFFF}};
	return chars;
}

// The complement is taken within 0 to lastCodePoint, not within the XML characters, so it can hold
// code points XML forbids.
CharRanges complementOf(const CharRanges& set)
{
	CharRanges out;
	std::uint32_t next = 0;
	for (const auto& [lo, hi] : set)
	{
		if (lo > next)
			out.emplace_back(next, lo - 1);
		next = hi + 1;
	}
	if (next <= lastCodePoint)
		out.emplace_back(next, lastCodePoint);
	return out;
}

CharRanges unionOf(const CharRanges& a, const CharRanges& b)
{
	CharRanges all = a;
	all.insert(all.end(), b.begin(), b.end());
	std::sort(all.begin(), all.end());
	CharRanges out;
	for (const auto& r : all)
	{
		// The + 1 also joins ranges that merely touch: {1-3} and {4-6} become {1-6}. Keeping the
		// larger end matters when a range lies inside the previous one.
		if (!out.empty() && r.first <= out.back().second + 1)
			out.back().second = std::max(out.back().second, r.second);
		else
			out.push_back(r);
	}
	return out;
}

CharRanges intersectionOf(const CharRanges& a, const CharRanges& b)
{
	// De Morgan: what is in both sets is what neither complement holds.
	return complementOf(unionOf(complementOf(a), complementOf(b)));
}

StringAutomaton StringAutomaton::all()
{
	std::vector<State> s(2);
	s[0].accepting = true;
	s[0].edges = edgesOf(xmlChars(), 0, 1);
	// State 1 is a sink: after one character outside XML no continuation is accepted.
	s[1].edges = {{0, 1}};
	return StringAutomaton(std::move(s));
}

StringAutomaton StringAutomaton::none()
{
	std::vector<State> s(1);
	s[0].edges = {{0, 0}};
	return StringAutomaton(std::move(s));
}

// State i means that i characters were read, and one more state is the sink. Lengths [1, 2] give
// states 0 to 2 with 1 and 2 accepting, and sink 3. Without a maximum the state for MIN loops on
// itself instead of leading to the sink. When 0 <= MAX < MIN no state accepts, which leaves the
// empty set.
StringAutomaton StringAutomaton::lengths(long min, long max)
{
	const long top = max < 0 ? min : max;
	if (top > maxLengthStates)
		throw EKerrow("a length of " + std::to_string(top) + " together with patterns is not supported");
	const unsigned dead = static_cast<unsigned>(top + 1);
	std::vector<State> s(dead + 1);
	for (long i = 0; i <= top; ++i)
	{
		s[i].accepting = i >= min && (max < 0 || i <= max);
		const unsigned next = i < top ? static_cast<unsigned>(i + 1) : (max < 0 ? static_cast<unsigned>(i) : dead);
		s[i].edges = edgesOf(xmlChars(), next, dead);
	}
	s[dead].edges = {{0, dead}};
	return StringAutomaton(std::move(s));
}

// A chain with one state per character, the last one accepting. Text that does not decode gives
// the empty set, and so does text with a character outside XML, because of the final intersection.
StringAutomaton StringAutomaton::single(const std::string& utf8)
{
	std::vector<std::uint32_t> cps;
	if (!decodeUtf8(utf8, cps))
		return none();
	const unsigned dead = static_cast<unsigned>(cps.size() + 1);
	std::vector<State> s(dead + 1);
	for (std::size_t i = 0; i < cps.size(); ++i)
		s[i].edges = edgesOf({{cps[i], cps[i]}}, static_cast<unsigned>(i + 1), dead);
	s[cps.size()].accepting = true;
	s[cps.size()].edges = {{0, dead}};
	s[dead].edges = {{0, dead}};
	return StringAutomaton(std::move(s)).intersect(all());
}

unsigned StringAutomaton::target(unsigned state, std::uint32_t c) const
{
	const auto& edges = states[state].edges;
	// Finds the last edge starting at or before c: the largest possible target in the key places
	// an edge that starts exactly at c before the result. Since the first edge starts at 0, there
	// is always a predecessor.
	auto it = std::upper_bound(edges.begin(), edges.end(), std::make_pair(c, ~0u));
	return std::prev(it)->second;
}

bool StringAutomaton::contains(const std::string& utf8) const
{
	std::vector<std::uint32_t> cps;
	if (!decodeUtf8(utf8, cps))
		return false;
	unsigned s = 0;
	for (std::uint32_t c : cps)
		s = target(s, c);
	return states[s].accepting;
}

// Only pairs reachable from (0, 0) become states. pending[k] is the pair behind out[k]: both grow
// together in stateOf, so the loop numbers the states in the order of their discovery.
StringAutomaton StringAutomaton::product(const StringAutomaton& a, const StringAutomaton& b, Op op)
{
	std::map<std::pair<unsigned, unsigned>, unsigned> index;
	std::vector<std::pair<unsigned, unsigned>> pending;
	std::vector<State> out;
	auto stateOf = [&](unsigned x, unsigned y) {
		auto [it, added] = index.emplace(std::make_pair(x, y), static_cast<unsigned>(out.size()));
		if (added)
		{
			State s;
			const bool ax = a.states[x].accepting, by = b.states[y].accepting;
			s.accepting = op == Op::And ? (ax && by) : op == Op::Or ? (ax || by) : (ax != by);
			out.push_back(s);
			pending.emplace_back(x, y);
		}
		return it->second;
	};
	stateOf(0, 0);
	for (std::size_t k = 0; k < pending.size(); ++k)
	{
		// The pair is copied because stateOf may grow pending and move its elements. For the same
		// reason the edges are gathered locally and stored in out[k] only at the end.
		const auto [x, y] = pending[k];
		const auto& ea = a.states[x].edges;
		const auto& eb = b.states[y].edges;
		std::vector<std::pair<std::uint32_t, unsigned>> edges;
		std::size_t i = 0, j = 0;
		std::uint32_t at = 0;
		// Sweeps the code points from one boundary of either edge list to the next; between two
		// boundaries both targets are constant. Edges starting at 0 and 5 against 0 and 3 give
		// segments starting at 0, 3 and 5.
		while (true)
		{
			while (i + 1 < ea.size() && ea[i + 1].first <= at)
				++i;
			while (j + 1 < eb.size() && eb[j + 1].first <= at)
				++j;
			const unsigned t = stateOf(ea[i].second, eb[j].second);
			// Neighbouring segments with the same target become one edge, which keeps the edge
			// lists short.
			if (edges.empty() || edges.back().second != t)
				edges.emplace_back(at, t);
			std::uint32_t next = lastCodePoint + 1;
			if (i + 1 < ea.size())
				next = std::min(next, ea[i + 1].first);
			if (j + 1 < eb.size())
				next = std::min(next, eb[j + 1].first);
			if (next > lastCodePoint)
				break;
			at = next;
		}
		out[k].edges = std::move(edges);
	}
	return StringAutomaton(std::move(out));
}

StringAutomaton StringAutomaton::complement() const
{
	// Swapping acceptance is enough because each state has exactly one target for every code
	// point. The swap also accepts strings with characters outside XML, which the intersection
	// removes again.
	std::vector<State> s = states;
	for (State& st : s)
		st.accepting = !st.accepting;
	return StringAutomaton(std::move(s)).intersect(all());
}

std::vector<bool> StringAutomaton::live() const
{
	// Searches backwards from the accepting states over reversed edges, so each state is put on
	// the list at most once.
	std::vector<std::vector<unsigned>> reverse(states.size());
	for (unsigned k = 0; k < states.size(); ++k)
		for (const auto& e : states[k].edges)
			reverse[e.second].push_back(k);
	std::vector<bool> isLive(states.size(), false);
	std::vector<unsigned> todo;
	for (unsigned k = 0; k < states.size(); ++k)
		if (states[k].accepting)
		{
			isLive[k] = true;
			todo.push_back(k);
		}
	while (!todo.empty())
	{
		const unsigned k = todo.back();
		todo.pop_back();
		for (unsigned p : reverse[k])
			if (!isLive[p])
			{
				isLive[p] = true;
				todo.push_back(p);
			}
	}
	return isLive;
}

std::size_t StringAutomaton::countUpTo(std::size_t limit) const
{
	const std::vector<bool> isLive = live();
	if (!isLive[0])
		return 0;
	// depth first without recursion (chains of lengths are long): a state is
	// counted once all its live successors are; meeting an open state again
	// is a cycle through live states, which gives infinitely many strings
	std::vector<int> colour(states.size(), 0);	// 0 new, 1 open, 2 done
	std::vector<std::uint64_t> count(states.size(), 0);
	struct Frame
	{
		unsigned state;
		std::size_t edge;
	};
	std::vector<Frame> stack{{0, 0}};
	colour[0] = 1;
	while (!stack.empty())
	{
		Frame& f = stack.back();
		const auto& edges = states[f.state].edges;
		if (f.edge < edges.size())
		{
			// The edge index advances before any push, since growing the stack may invalidate f.
			const std::size_t k = f.edge++;
			const unsigned t = edges[k].second;
			if (!isLive[t])
				continue;
			const std::uint32_t hi = k + 1 < edges.size() ? edges[k + 1].first - 1 : lastCodePoint;
			// An edge that covers no XML character spells no string, so it must not be taken for
			// part of a cycle.
			if (widthInXml(edges[k].first, hi) == 0)
				continue;
			if (colour[t] == 1)
				return limit;
			if (colour[t] == 0)
			{
				colour[t] = 1;
				stack.push_back({t, 0});
			}
			continue;
		}
		// every successor is done: sum them up
		std::uint64_t n = states[f.state].accepting ? 1 : 0;
		for (std::size_t k = 0; k < edges.size(); ++k)
		{
			const unsigned t = edges[k].second;
			if (!isLive[t])
				continue;
			const std::uint32_t hi = k + 1 < edges.size() ? edges[k + 1].first - 1 : lastCodePoint;
			const std::uint64_t width = widthInXml(edges[k].first, hi);
			// Each character of the edge can precede each string of the target, hence the product.
			// Capping at limit keeps the totals small: with limit 10, 26 letters leading to one
			// string add 10, not 26.
			n = std::min<std::uint64_t>(n + std::min<std::uint64_t>(width * std::min<std::uint64_t>(count[t], limit), limit), limit);
		}
		count[f.state] = n;
		colour[f.state] = 2;
		stack.pop_back();
	}
	return static_cast<std::size_t>(std::min<std::uint64_t>(count[0], limit));
}

std::vector<std::string> StringAutomaton::someStrings(std::size_t limit) const
{
	const std::vector<bool> isLive = live();
	std::vector<std::string> out;
	if (!isLive[0])
		return out;
	// Breadth first, so shorter strings come out before longer ones. The automaton is
	// deterministic, so no string is reached twice.
	std::deque<std::pair<unsigned, std::string>> queue{{0, std::string()}};
	std::size_t pushes = 0;
	while (!queue.empty() && out.size() < limit)
	{
		auto [s, prefix] = queue.front();
		queue.pop_front();
		if (states[s].accepting)
			out.push_back(prefix);
		const auto& edges = states[s].edges;
		for (std::size_t k = 0; k < edges.size(); ++k)
		{
			if (!isLive[edges[k].second])
				continue;
			const std::uint32_t hi = k + 1 < edges.size() ? edges[k + 1].first - 1 : lastCodePoint;
			// At most limit characters are taken per edge: the target is live, so each of them
			// already leads to a different string.
			std::size_t taken = 0;
			for (const auto& [a, b] : intersectionOf({{edges[k].first, hi}}, xmlChars()))
				for (std::uint32_t c = a; c <= b && taken < limit && pushes < limit * 1000 + 1000; ++c, ++taken, ++pushes)
				{
					std::string next = prefix;
					appendUtf8(next, c);
					queue.emplace_back(edges[k].second, std::move(next));
				}
		}
	}
	return out;
}

// The first byte's high bits tell the length, and each further byte carries six bits: 0xE9 becomes
// 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t c)
{
	if (c < 0x80)
		out += static_cast<char>(c);
	else if (c < 0x800)
	{
		out += static_cast<char>(0xC0 | (c >> 6));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
	else if (c < 0x10000)
	{
		out += static_cast<char>(0xE0 | (c >> 12));
		out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
	else
	{
		out += static_cast<char>(0xF0 | (c >> 18));
		out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
		out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
}

// Appends to out, and on failure leaves there what was decoded before the bad byte, so callers
// pass an empty vector and ignore it on false.
bool decodeUtf8(const std::string& text, std::vector<std::uint32_t>& out)
{
	for (std::size_t i = 0; i < text.size();)
	{
		const unsigned char b = static_cast<unsigned char>(text[i]);
		// n is the number of continuation bytes the first byte announces, or -1 if it cannot start
		// a character. 0xC3 0xA9 gives n = 1, then (3 << 6) | 0x29 = 0xE9.
		int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
		// Refuses a sequence cut off by the end of the text, so the loop below never reads past
		// it.
		if (n < 0 || i + n >= text.size() + (n == 0 ? 1 : 0))
			return false;
		std::uint32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
		for (int k = 1; k <= n; ++k)
		{
			const unsigned char cont = static_cast<unsigned char>(text[i + k]);
			if ((cont & 0xC0) != 0x80)
				return false;
			c = (c << 6) | (cont & 0x3F);
		}
		out.push_back(c);
		i += n + 1;
	}
	return true;
}
