// Union-find node for the sort labels of sorted reasoning: two concepts whose
// labels never merge can never stand in a subsumption relation through roles.
#ifndef KERROW_MERGABLELABEL_H
#define KERROW_MERGABLELABEL_H

class mergableLabel
{
protected:
	mergableLabel* representative;

public:
	mergableLabel() : representative(this) {}
	// a copied label is a fresh singleton: pointers into another label's
	// chain must not leak into a new object
	mergableLabel(const mergableLabel&) : representative(this) {}
	mergableLabel& operator=(const mergableLabel&) { representative = this; return *this; }

	/// the representative of the class; compresses the path on the way.
	/// Iterative because merge chains may be as long as the DAG.
	mergableLabel* resolve()
	{
		mergableLabel* root = this;
		while (root->representative != root)
			root = root->representative;
		for (mergableLabel* p = this; p != root;)
		{
			mergableLabel* next = p->representative;
			p->representative = root;
			p = next;
		}
		return root;
	}

	/// join the classes of this label and OTHER
	void merge(mergableLabel& other)
	{
		mergableLabel* mine = resolve();
		mergableLabel* theirs = other.resolve();
		if (mine != theirs)
			mine->representative = theirs;
	}

	bool isSample() const { return representative == this; }
	/// the representative as last resolved (without compression)
	const mergableLabel* getSample() const { return representative; }
};

#endif
