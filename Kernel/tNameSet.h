// Owners of the entries of one kind, looked up by name. Knowledge bases carry
// hundreds of thousands of names, so the lookup is a hash, not a search.
#ifndef KERROW_TNAMESET_H
#define KERROW_TNAMESET_H

#include <string>
#include <unordered_map>

/// makes the entries of a name set
template<class T>
class TNameCreator
{
public:
	TNameCreator() = default;
	virtual ~TNameCreator() = default;
	/// a new entry of the given name
	virtual T* makeEntry(const std::string& name) const { return new T(name); }
};

/// the entries of one kind, keyed by exact byte-wise name; owns the entries
template<class T>
class TNameSet
{
public:
	typedef std::unordered_map<std::string, T*> NameMap;

protected:
	NameMap nameMap;
	TNameCreator<T>* creator;

public:
	TNameSet() : creator(new TNameCreator<T>()) {}
	/// takes ownership of the creator
	explicit TNameSet(TNameCreator<T>* c) : creator(c) {}
	TNameSet(const TNameSet&) = delete;
	TNameSet& operator=(const TNameSet&) = delete;
	virtual ~TNameSet()
	{
		clear();
		delete creator;
	}

	/// the entry of that name, or null
	T* get(const std::string& name) const
	{
		auto p = nameMap.find(name);
		return p == nameMap.end() ? nullptr : p->second;
	}

	/// creates and stores the entry; callers call it only for absent names
	T* add(const std::string& name)
	{
		T* entry = creator->makeEntry(name);
		auto [place, isNew] = nameMap.emplace(name, entry);
		if (!isNew)	// an existing entry stays: never lose what others point at
		{
			delete entry;
			return place->second;
		}
		return entry;
	}

	/// the entry of that name, created on first use
	T* insert(const std::string& name)
	{
		T* entry = get(name);
		return entry ? entry : add(name);
	}

	/// deletes the entry of that name; unknown names are ignored
	void remove(const std::string& name)
	{
		auto p = nameMap.find(name);
		if (p == nameMap.end())
			return;
		delete p->second;
		nameMap.erase(p);
	}

	/// deletes every entry
	void clear()
	{
		for (auto& item : nameMap)
			delete item.second;
		nameMap.clear();
	}

	size_t size() const { return nameMap.size(); }
	/// iteration in no particular order
	typename NameMap::const_iterator begin() const { return nameMap.begin(); }
	typename NameMap::const_iterator end() const { return nameMap.end(); }
};

#endif
