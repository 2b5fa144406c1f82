// A name set with registration: entries get dense identifiers in the order of
// their first use, and a locked collection refuses names it does not know yet.
#ifndef KERROW_TNECOLLECTION_H
#define KERROW_TNECOLLECTION_H

#include <string>
#include <vector>

#include "globaldef.h"
#include "tNameSet.h"

/// a name that cannot be registered; the layer that knows what the name was
/// meant to be fills in the kind ("concept", "individual", "role", ...)
class CantRegName : public EKerrow
{
	std::string name;
	std::string kind;

	static std::string makeMessage(const std::string& n, const std::string& k)
	{
		return "Can not register name '" + n + "' as a " + k;
	}

public:
	explicit CantRegName(const std::string& refused, const std::string& what = "")
		: EKerrow(makeMessage(refused, what)), name(refused), kind(what) {}

	const std::string& getName() const { return name; }
	const std::string& getKind() const { return kind; }
	void setKind(const std::string& what)
	{
		kind = what;
		message = makeMessage(name, kind);
	}
};

template<class T>
class TNECollection
{
public:
	typedef std::vector<T*> EntryArray;
	typedef typename EntryArray::iterator iterator;
	typedef typename EntryArray::const_iterator const_iterator;

protected:
	/// slot 0 stays null so that the first entry gets identifier 1
	EntryArray entries;
	TNameSet<T> nameSet;
	/// unknown names are refused
	bool locked = false;

	/// hook for every newly registered entry
	virtual void registerNew(T* /*entry*/) {}

public:
	TNECollection() : entries(1, nullptr) {}
	TNECollection(const TNECollection&) = delete;
	TNECollection& operator=(const TNECollection&) = delete;
	virtual ~TNECollection() = default;

	/// the entry of that name, created and registered on first use; throws
	/// CantRegName (empty kind) for an unknown name while locked
	T* get(const std::string& name)
	{
		T* entry = nameSet.get(name);
		if (entry)
			return entry;
		if (locked)
			throw CantRegName(name);
		return registerElem(nameSet.add(name));
	}

	/// the entry of that name if it exists; never creates one
	T* find(const std::string& name) const { return nameSet.get(name); }

	/// gives e the next identifier and appends it
	T* registerElem(T* e)
	{
		e->setId(static_cast<int>(entries.size()));
		entries.push_back(e);
		registerNew(e);
		return e;
	}

	/// e is the very entry registered under its identifier here
	bool isRegistered(const T* e) const
	{
		const int i = e->getId();
		return i > 0 && static_cast<size_t>(i) < entries.size() && entries[i] == e;
	}

	/// removes and deletes e when it is the last registered entry (false);
	/// otherwise changes nothing (true)
	bool Remove(T* e)
	{
		if (!isRegistered(e) || entries.back() != e)
			return true;
		entries.pop_back();
		nameSet.remove(e->getNameString());
		return false;
	}

	bool isLocked() const { return locked; }
	/// returns the previous state
	bool setLocked(bool value)
	{
		bool old = locked;
		locked = value;
		return old;
	}

	/// number of registered entries
	size_t size() const { return entries.size() - 1; }

	// registered entries in registration order
	iterator begin() { return entries.begin() + 1; }
	iterator end() { return entries.end(); }
	const_iterator begin() const { return entries.begin() + 1; }
	const_iterator end() const { return entries.end(); }
};

#endif
