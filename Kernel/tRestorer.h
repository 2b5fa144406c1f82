// An undo action for a change that happens rarely but in many places.
#ifndef KERROW_TRESTORER_H
#define KERROW_TRESTORER_H

class TRestorer
{
public:
	virtual ~TRestorer() = default;
	/// undoes one change
	virtual void restore() = 0;
};

#endif
