// Answers of subsumption tests between named concepts, found ahead of the
// placement that needs them (Kernel/ParallelClassifier.h). A key is the
// ordered pair (p, q) for "p [= q": the two directions are different
// questions. An answer is a fact of the knowledge base, so it stays true
// for as long as the knowledge base does; the classifier still keeps only
// the answers of the entries it is placing.
#ifndef KERROW_SUBSUMPTIONMEMO_H
#define KERROW_SUBSUMPTIONMEMO_H

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

class TConcept;

class SubsumptionMemo
{
public:
	enum Answer
	{
		unknown = -1,
		no = 0,
		yes = 1,
	};

	/// the answer known for P [= Q
	Answer find(const TConcept* p, const TConcept* q) const
	{
		auto it = answers.find(Key(p, q));
		return it == answers.end() ? unknown : (it->second ? yes : no);
	}
	void add(const TConcept* p, const TConcept* q, bool holds) { answers[Key(p, q)] = holds; }
	std::size_t size() const { return answers.size(); }
	void clear() { answers.clear(); }

private:
	using Key = std::pair<const TConcept*, const TConcept*>;
	struct KeyHash
	{
		std::size_t operator()(const Key& k) const
		{
			const std::size_t a = std::hash<const TConcept*>()(k.first);
			const std::size_t b = std::hash<const TConcept*>()(k.second);
			return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
		}
	};
	std::unordered_map<Key, bool, KeyHash> answers;
};

#endif
