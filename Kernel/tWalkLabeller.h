// Visit labels of walks over structures that any thread may walk (the
// taxonomies): like TLabeller, a walk moves to a fresh label and treats an
// object as visited when its stored label equals it. Each thread has its own
// current label, and every fresh label comes from one process-wide atomic
// counter, so a mark left by a walk on one thread never equals the label of
// a walk on another: kernels classify on their own threads at once, and a
// kernel whose calls move between threads finds only stale marks.
#ifndef KERROW_TWALKLABELLER_H
#define KERROW_TWALKLABELLER_H

#include <atomic>

#include "globaldef.h"
#include "tLabeller.h"

namespace walk_labels {
/// the source of every fresh label; labels are never handed out twice
inline std::atomic<TLabeller::LabelType> source{0};
}

/// TAG tells labellers apart: each has its own current label per thread
template<class Tag>
class TWalkLabeller
{
public:
	typedef TLabeller::LabelType LabelType;

private:
	/// no stored mark (0 when never visited) equals it before the first walk
	static constexpr LabelType unused = ~LabelType(0);
	static inline thread_local LabelType current = unused;

public:
	/// moves this thread to a fresh label, making every stored mark stale
	static void newLab()
	{
		current = walk_labels::source.fetch_add(1, std::memory_order_relaxed) + 1;
		kr_assert(current != 0 && current != unused);
	}
	static LabelType getLab() { return current; }
	static bool isLabelled(LabelType lab) { return lab == current; }
	static void set(LabelType& lab) { lab = current; }
};

#endif
