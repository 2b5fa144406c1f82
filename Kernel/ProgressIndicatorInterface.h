// A value that moves from 0 up to a limit and is shown by expose().
#ifndef KERROW_PROGRESSINDICATORINTERFACE_H
#define KERROW_PROGRESSINDICATORINTERFACE_H

class ProgressIndicatorInterface
{
protected:
	/// the value that means 100%
	unsigned limit = 0;
	/// never above limit
	unsigned current = 0;

	/// shows the current state
	virtual void expose() = 0;
	void setCurrent(unsigned long long value)
	{
		current = static_cast<unsigned>(value > limit ? limit : value);
		expose();
	}

public:
	virtual ~ProgressIndicatorInterface() = default;

	void setLimit(unsigned l) { limit = l; }
	unsigned getLimit() const { return limit; }
	unsigned getCurrent() const { return current; }
	void setIndicator(unsigned value)
	{
		if (value != current)
			setCurrent(value);
	}
	void incIndicator(unsigned delta = 1)
	{
		if (delta != 0)
			setCurrent(static_cast<unsigned long long>(current) + delta);
	}
};

#endif
