// What the nodes of one completion graph share while a test runs: the DAG the
// pairwise blocking test reads, the blocking mode, what the query allows,
// the graph's blocking log, the walk lists and the blocking statistics. The
// graph owns it and every node of the graph points to it, so graphs of
// different kernels (on different threads) never touch each other's state.
#ifndef KERROW_DLNODESESSION_H
#define KERROW_DLNODESESSION_H

#include <ostream>
#include <vector>

class DLDag;
class SatLabelCache;
class DlCompletionTree;
struct DlBlockingLog;

/// what the current query allows blocking to do; the TBox sets these before
/// each test from the features of the query and of the knowledge base
struct DlSessionFlags
{
	/// inverse roles: pairwise blocking, and predecessors count as
	/// neighbours for the existential shortcut
	bool hasInverseRoles = false;
	/// neither inverse roles nor nominals: a node may be blocked by any
	/// earlier node whose label covers its own, not only by an ancestor
	bool allowsAnywhereBlocking = false;
	/// with anywhere blocking, labels found satisfiable in earlier tests may
	/// block too
	bool allowsSatLabels = false;
	/// nominals in the query: an existential whose filler is an individual
	/// links to the individual's node at once
	bool hasNominals = false;
};

/// counters of the pairwise blocking test
struct DlBlockingStat
{
	unsigned nBlockingCalls = 0, nSuccessfullBlocks = 0, nB1Fails = 0;
	unsigned nB2Tries = 0, nB2Fails = 0, nB3Tries = 0, nB3Fails = 0, nB4Tries = 0, nB4Fails = 0;
	unsigned nB5Tries = 0, nB5Fails = 0, nB6Tries = 0, nB6Fails = 0;

	void clear() { *this = DlBlockingStat(); }
	/// the counters in words; nothing when no pairwise test was made
	void print(std::ostream& o) const;
};

struct DlNodeSession
{
	/// the DAG of the tester that owns the graph; read by the pairwise test
	const DLDag* dag = nullptr;
	/// blocking status is recomputed just before a generating rule, not on
	/// every label change
	bool lazyBlocking = true;
	/// what the query allows: the owning TBox's flags, or the session's own
	/// for a graph used alone
	DlSessionFlags ownFlags;
	DlSessionFlags* flags = &ownFlags;
	/// labels the tester found satisfiable in earlier tests (null: none)
	SatLabelCache* satLabels = nullptr;
	/// label comparisons made by blocking tests
	unsigned nSetCompareOps = 0;
	/// the graph's bookkeeping (null: nothing is recorded)
	DlBlockingLog* blockingLog = nullptr;
	/// current mark of the successor walks
	unsigned walkLabel = 0;
	/// work lists of the walks, kept to avoid allocating per walk; each walk
	/// has its own, since a release walk starts propagation walks
	std::vector<const DlCompletionTree*> succWalk;
	std::vector<DlCompletionTree*> propagateWalk, releaseWalk, affectedWalk, recheckList;
	DlBlockingStat stat;

	DlNodeSession() = default;
	DlNodeSession(const DlNodeSession&) = delete;
	DlNodeSession& operator=(const DlNodeSession&) = delete;
};

#endif
