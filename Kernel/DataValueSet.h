// A set of data values, exact and closed under union, intersection and
// complement within all data values: what a datatype, a literal, a restricted
// datatype or any boolean combination of them denotes. Per value space it
// keeps a range of keys (numbers, float codes, lengths) and a finite set of
// values whose membership is flipped against that range, so "all strings of
// length 1 but "a"" and "{5, 7}" are both exact.
#ifndef KERROW_DATAVALUESET_H
#define KERROW_DATAVALUESET_H

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "DataValue.h"
#include "IntervalSet.h"
#include "StringAutomaton.h"

class DataValueSet
{
	/// the part of one value space: the values whose key lies in KEYS,
	/// those of FLIPPED changing sides; or, for strings and URIs met by a
	/// pattern or a derived string type, exactly the texts AUTOMATON accepts
	struct Part
	{
		IntervalSet keys;
		std::set<DataValue> flipped;
		std::shared_ptr<const StringAutomaton> automaton;
	};
	/// the texts of a part of space S as an automaton
	static StringAutomaton automatonOf(const Part& p);
	std::array<Part, valueSpaceCount> parts;

	Part& part(ValueSpace s) { return parts[static_cast<int>(s)]; }
	const Part& part(ValueSpace s) const { return parts[static_cast<int>(s)]; }
	/// values of the part's key range, flips not counted, at most LIMIT
	static std::size_t regionCount(ValueSpace s, const IntervalSet& keys, std::size_t limit);
	static std::vector<DataValue> regionValues(ValueSpace s, const IntervalSet& keys, std::size_t limit);

public:
	/// the empty set
	DataValueSet();

	static DataValueSet allValues();
	static DataValueSet wholeSpace(ValueSpace s);
	static DataValueSet single(const DataValue& v);
	/// the values of space S whose key lies in KEYS
	static DataValueSet keyRange(ValueSpace s, const IntervalSet& keys);
	/// the texts of space S (String or AnyURI) that A accepts
	static DataValueSet texts(ValueSpace s, const StringAutomaton& a);
	/// the tagged strings "TEXT@tag" that A accepts
	static DataValueSet langStrings(const StringAutomaton& a);
	/// every key of space S, as a set of the space's kind
	static IntervalSet spaceKeys(ValueSpace s);

	bool contains(const DataValue& v) const;
	bool empty() const { return countUpTo(1) == 0; }
	/// number of values, at most LIMIT (LIMIT for an infinite set)
	std::size_t countUpTo(std::size_t limit) const;
	/// some values, at most LIMIT of them: all of a finite set that has no
	/// more; of an infinite set possibly fewer (dense ranges give no points)
	std::vector<DataValue> someValues(std::size_t limit) const;
	/// one value of the set that a literal can name, found also inside dense
	/// ranges; none for an empty set (and where no try finds one: a set of
	/// irrationals only, or a range too narrow for the tries)
	std::optional<DataValue> anyValue() const;
	/// the value spaces with at least one value here
	bool meets(ValueSpace s) const;

	DataValueSet intersect(const DataValueSet& other) const;
	DataValueSet unite(const DataValueSet& other) const;
	DataValueSet complement() const;
	bool operator==(const DataValueSet& other) const;
};

#endif
