// A key: named instances of one class that agree on every key property are
// one individual.
#ifndef KERROW_TKEY_H
#define KERROW_TKEY_H

#include <memory>
#include <vector>

#include "DagIndex.h"
#include "dltree.h"

class TRole;

/// HasKey(C (R1 .. Rk) (D1 .. Dm)): two named individuals that both are
/// instances of C, share a named Ri-filler for every i and a Di-value for
/// every i are the same individual. Only named individuals take part, as
/// instances and as object fillers; anonymous elements of a model never do.
class TKey
{
public:
	/// the key's class as told; owned
	std::unique_ptr<DLTree> classTree;
	/// its DAG vertex, set when the DAG is built
	DagIndex classIndex = dagNoVertex;
	std::vector<TRole*> objectRoles;
	std::vector<TRole*> dataRoles;

	TKey(DLTree* C, std::vector<TRole*> objects, std::vector<TRole*> data)
		: classTree(C), objectRoles(std::move(objects)), dataRoles(std::move(data))
	{
	}
};

#endif
