// The collector the ask natives hand to the taxonomy walks: it picks the
// entries of each visited vertex that the Java side may see and turns them
// into (arrays of) pointer objects. A policy says which entries count and
// what pointer class they become.
#ifndef KERROW_JTAXONOMYACTOR_H
#define KERROW_JTAXONOMYACTOR_H

#include <cstring>
#include <type_traits>
#include <vector>

#include "JNISupport.h"
#include "tConcept.h"
#include "taxNamEntry.h"
#include "taxVertex.h"

namespace ActorDetail
{
	inline TNamedEntry* mutableEntry(const ClassifiableEntry* e) { return const_cast<ClassifiableEntry*>(e); }
	/// the concept (or individual) of a concept-taxonomy entry, or null
	inline const TConcept* asConcept(const ClassifiableEntry* e) { return dynamic_cast<const TConcept*>(e); }
}

/// named classes, TOP and BOTTOM
class ClassPolicy
{
public:
	static const char* pointerClass() { return CLASS_POINTER; }
	static bool applicable(const ClassifiableEntry* e)
	{
		const TConcept* c = ActorDetail::asConcept(e);
		return !e->isSystem() && !(c && c->isSingleton());
	}
	static DLTree* buildTree(const ClassifiableEntry* e)
	{
		if (e->getId() >= 0)
			return createEntry(CNAME, ActorDetail::mutableEntry(e));
		if (e->getNameString() == "TOP")
			return createTop();
		if (e->getNameString() == "BOTTOM")
			return createBottom();
		return nullptr;
	}
	/// false only for the temporary concept of a complex query
	static bool regular(const ClassifiableEntry* e)
	{
		return !(e->isSystem() && e->getNameString() == "Kerrow.default");
	}
};

/// individuals
class IndividualPolicy
{
public:
	static const char* pointerClass() { return INDIVIDUAL_POINTER; }
	static bool applicable(const ClassifiableEntry* e)
	{
		const TConcept* c = ActorDetail::asConcept(e);
		return !e->isSystem() && c && c->isSingleton();
	}
	static DLTree* buildTree(const ClassifiableEntry* e) { return createEntry(INAME, ActorDetail::mutableEntry(e)); }
};

/// object properties; the inverses the registry makes (negative ids) are left out
class ObjectPropertyPolicy
{
public:
	static const char* pointerClass() { return OBJECT_PROPERTY_POINTER; }
	static bool applicable(const ClassifiableEntry* e) { return !e->isSystem() && e->getId() > 0; }
	static DLTree* buildTree(const ClassifiableEntry* e) { return createEntry(RNAME, ActorDetail::mutableEntry(e)); }
};

/// data properties
class DataPropertyPolicy
{
public:
	static const char* pointerClass() { return DATA_PROPERTY_POINTER; }
	static bool applicable(const ClassifiableEntry* e) { return ObjectPropertyPolicy::applicable(e); }
	static DLTree* buildTree(const ClassifiableEntry* e) { return createEntry(RNAME, ActorDetail::mutableEntry(e)); }
};

template<class Policy>
class JTaxonomyActor
{
	typedef std::vector<DLTree*> TreeList;

	JNIEnv* env;
	/// one group per reported vertex, in the order reported
	std::vector<TreeList> groups;
	/// every reported entry (individual results)
	TreeList plainList;
	/// the entries taken from the vertex being looked at
	TreeList current;

	static constexpr bool individuals = std::is_same_v<Policy, IndividualPolicy>;
	static constexpr bool classes = std::is_same_v<Policy, ClassPolicy>;

	void tryEntry(const ClassifiableEntry* e)
	{
		if (!Policy::applicable(e))
			return;
		if (DLTree* tree = Policy::buildTree(e))
			current.push_back(tree);
	}

	static void freeAll(TreeList& trees)
	{
		for (DLTree* tree : trees)
			deleteTree(tree);
		trees.clear();
	}

	/// a Java array of pointer objects for TREES. The trees pass to the
	/// recorder one by one (their slots are cleared); building stops at the
	/// first raised exception, after which no JNI call may follow.
	jobjectArray getArray(TreeList& trees)
	{
		LocalRef cls(env, findClass(env, Policy::pointerClass()));
		if (cls.get() == nullptr)
		{
			ThrowExc(env, "Can't get class for Pointer");
			return nullptr;
		}
		jobjectArray array = env->NewObjectArray(static_cast<jsize>(trees.size()), static_cast<jclass>(cls.get()), nullptr);
		if (array == nullptr)
			return nullptr;	// OutOfMemoryError pending
		for (size_t i = 0; i < trees.size(); ++i)
		{
			DLTree* tree = trees[i];
			trees[i] = nullptr;	// owned by the recorder (or freed) from here on
			LocalRef element(env, retObject(env, tree, Policy::pointerClass()));
			if (raised(env))
			{
				env->DeleteLocalRef(array);
				return nullptr;
			}
			env->SetObjectArrayElement(array, static_cast<jsize>(i), element.get());
		}
		return array;
	}

public:
	explicit JTaxonomyActor(JNIEnv* e) : env(e) {}
	~JTaxonomyActor()
	{
		for (TreeList& group : groups)
			freeAll(group);
		freeAll(plainList);
		freeAll(current);
	}
	JTaxonomyActor(const JTaxonomyActor&) = delete;
	JTaxonomyActor& operator=(const JTaxonomyActor&) = delete;

	/// takes the entries of VERTEX; true when the vertex counts as reported
	bool apply(const TaxonomyVertex& vertex)
	{
		freeAll(current);
		tryEntry(vertex.getPrimer());
		for (auto p = vertex.begin_syn(); p != vertex.end_syn(); ++p)
			tryEntry(*p);
		if (current.empty())
		{
			if constexpr (classes)
			{
				if (!ClassPolicy::regular(vertex.getPrimer()))
					return false;
			}
			else
				return false;
		}
		if constexpr (individuals)
			plainList.insert(plainList.end(), current.begin(), current.end());
		else
			groups.push_back(current);
		current.clear();
		return true;
	}

	/// individuals: one flat array; otherwise an array of arrays, one per group
	jobjectArray getElements()
	{
		if constexpr (individuals)
			return getArray(plainList);
		std::string arrayClass = std::string("[") + Policy::pointerClass();
		LocalRef cls(env, findClass(env, arrayClass.c_str()));
		if (cls.get() == nullptr)
		{
			ThrowExc(env, "Can't get class for Pointer");
			return nullptr;
		}
		jobjectArray array = env->NewObjectArray(static_cast<jsize>(groups.size()), static_cast<jclass>(cls.get()), nullptr);
		if (array == nullptr)
			return nullptr;
		for (size_t i = 0; i < groups.size(); ++i)
		{
			LocalRef group(env, getArray(groups[i]));
			if (raised(env))
			{
				env->DeleteLocalRef(array);
				return nullptr;
			}
			env->SetObjectArrayElement(array, static_cast<jsize>(i), group.get());
		}
		return array;
	}

	/// the entries of the one vertex looked at; an empty array when it has none
	jobjectArray getSynonyms()
	{
		if constexpr (individuals)
			return getArray(plainList);
		if (groups.empty())
		{
			TreeList none;
			return getArray(none);
		}
		return getArray(groups.front());
	}
};

#endif
