// Natives that tell axioms: argument lists for n-ary axioms, class and
// property axioms, property characteristics and individual assertions.
// Arguments are read either as copies (the kernel takes them over) or as the
// recorded trees themselves (the kernel only reads them).
#include <vector>

#include "JNISupport.h"

namespace
{
	// Passes axioms from Java to the reasoning kernel. Nearly every native names its arguments
	// with a read mode and a kernel operation, and tell does the rest: it takes the lock, reads
	// the arguments into TellArgs, fetches the kernel, runs the operation and raises a Java
	// exception when that answers true. Axioms of any arity are told in steps: initArgList opens a
	// list in the kernel, addArg fills it, and an n-ary tell without arguments consumes it. That
	// order is up to the Java caller.
	typedef std::unique_ptr<DLTree> TreePtr;

	/// how a pointer argument is read
	enum ArgMode
	{
		// The kernel gets the recorded tree itself and must not free it, so it suits operations
		// that take a const DLTree*.
		amRef,
		// The kernel gets a tree of its own, for operations that keep or consume the argument; the
		// recorded tree stays usable for later calls.
		amCopy,
	};

	/// the arguments of one tell, read in order; copies are owned until released
	class TellArgs
	{
		// Parallel to copies: both vectors have one entry per argument, so one index serves ref
		// and take.
		std::vector<DLTree*> refs;
		// Owns the copies not yet taken, so an early return or an exception frees them. The entry
		// of an amRef argument is empty, and take must not be used on it.
		std::vector<TreePtr> copies;

	public:
		/// false after raising
		bool read(JNIEnv* env, jobject self, std::initializer_list<std::pair<jobject, ArgMode>> args)
		{
			for (const auto& arg : args)
			{
				if (arg.second == amRef)
				{
					refs.push_back(getPointer(env, self, arg.first));
					// The empty entry keeps the positions aligned. Without it, in { r, amRef }, {
					// c, amCopy } the copy of c would sit at index 0 and take(1) would run past
					// the end.
					copies.emplace_back();
				}
				else
				{
					copies.push_back(getTree(env, self, arg.first));
					// The plain pointer remains in refs after take has released the copy, so
					// ref(i) must not be relied on once the kernel owns the tree.
					refs.push_back(copies.back().get());
				}
				// Checked after each argument, because the next read would make JNI calls with an
				// exception pending. Copies read so far are freed with the object.
				if (raised(env))
					return false;
			}
			return true;
		}
		/// argument I, still owned here when copied
		DLTree* ref(size_t i) const { return refs[i]; }
		/// copied argument I, handed over to the caller
		DLTree* take(size_t i) { return copies[i].release(); }
	};

	/// reads the arguments and the kernel, then runs TELL (true on failure)
	/// under the error mapping with the tell's error name
	template<class Tell>
	void tell(JNIEnv* env, jobject self, const char* errorName,
		std::initializer_list<std::pair<jobject, ArgMode>> args, Tell body)
	{
		// Taken before the arguments are read, so that reading them and changing the kernel form
		// one step under the lock.
		BridgeLock lock(env, self);
		guardedVoid(env, errorName, [&] {
			// Lives inside the guarded body, so copies that were not handed over are freed before
			// tell returns, on failure as well.
			TellArgs a;
			if (!a.read(env, self, args))
				return;
			ReasoningKernel* k = getK(env, self);
			if (k == nullptr)
				return;
			// Kernel operations answer true when they fail, so a lambda passed as body has to keep
			// that sense.
			if (body(*k, a))
				ThrowExc(env, errorDuring(errorName));
		});
	}

	/// an n-ary tell over the current argument list
	void listTell(JNIEnv* env, jobject self, const char* errorName, bool (ReasoningKernel::*op)())
	{
		// The empty argument list means that the operand comes from the kernel's own list, filled
		// beforehand through addArg.
		tell(env, self, errorName, {}, [op](ReasoningKernel& k, TellArgs&) { return (k.*op)(); });
	}

	/// a tell about one property, read as the recorded tree
	void propertyTell(JNIEnv* env, jobject self, jobject r, const char* errorName, bool (ReasoningKernel::*op)(const DLTree*))
	{
		// Nothing is copied, since the operation's const parameter leaves the recorded tree with
		// the bridge.
		tell(env, self, errorName, { { r, amRef } }, [op](ReasoningKernel& k, TellArgs& a) { return (k.*op)(a.ref(0)); });
	}

	/// a tell about two properties, both read as the recorded trees
	void propertyPairTell(JNIEnv* env, jobject self, jobject r, jobject s, const char* errorName,
		bool (ReasoningKernel::*op)(const DLTree*, const DLTree*))
	{
		tell(env, self, errorName, { { r, amRef }, { s, amRef } },
			[op](ReasoningKernel& k, TellArgs& a) { return (k.*op)(a.ref(0), a.ref(1)); });
	}

	/// a property with a class or data range it takes over (domain, range)
	void propertyWithFiller(JNIEnv* env, jobject self, jobject r, jobject c, const char* errorName,
		bool (ReasoningKernel::*op)(const DLTree*, DLTree*))
	{
		// The property is only read, while the filler is released to the kernel; the modes must
		// match the const and non-const parameters of op.
		tell(env, self, errorName, { { r, amRef }, { c, amCopy } },
			[op](ReasoningKernel& k, TellArgs& a) { return (k.*op)(a.ref(0), a.take(1)); });
	}

	/// the inverse of a copied property, owned by the caller; null when the
	/// copy is no property (it is then freed)
	TreePtr inverseOf(TellArgs& a, size_t i)
	{
		// createInverse works on the copy while TellArgs still owns it. On success the copy
		// belongs to the inverse, so it is released here to avoid a second deletion; on null it
		// stays in TellArgs, which frees it later.
		DLTree* copy = a.ref(i);
		DLTree* inverse = createInverse(copy);
		if (inverse != nullptr)
			a.take(i);
		return TreePtr(inverse);
	}

	/// an assertion about an individual with two further arguments taken over
	void individualWithTwo(JNIEnv* env, jobject self, jobject i, jobject x, jobject y, const char* errorName,
		bool (ReasoningKernel::*op)(const DLTree*, DLTree*, DLTree*))
	{
		// The individual stays with the bridge, and both other trees pass to the kernel. Their
		// release order does not matter, as each take touches its own slot.
		tell(env, self, errorName, { { i, amRef }, { x, amCopy }, { y, amCopy } },
			[op](ReasoningKernel& k, TellArgs& a) { return (k.*op)(a.ref(0), a.take(1), a.take(2)); });
	}

	/// the recorded trees of the pointers of ARRAY (a null array is empty);
	/// false after raising
	bool readPointerArray(JNIEnv* env, jobject self, jobjectArray array, std::vector<const DLTree*>& trees)
	{
		if (array == nullptr)
			return true;
		const jsize n = env->GetArrayLength(array);
		for (jsize i = 0; i < n; ++i)
		{
			// Drops the element's local reference at the end of each round, so a long array does
			// not fill the reference table.
			LocalRef element(env, env->GetObjectArrayElement(array, i));
			if (raised(env))
				return false;
			// Keeps the array's order and any duplicates. The pointers are borrowed; on failure
			// the vector may hold the elements read before, and the caller must give up.
			trees.push_back(getPointer(env, self, element.get()));
			if (raised(env))
				return false;
		}
		return true;
	}
}

extern "C" {

// ---------------------------------------------------------------- argument lists

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_initArgList(JNIEnv* env, jobject self)
{
	// Has to come before the addArg calls of an n-ary axiom, since it opens the list they add to.
	tell(env, self, "initArgList", {}, [](ReasoningKernel& k, TellArgs&) { return k.openConceptList(); });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_addArg(JNIEnv* env, jobject self, jobject x)
{
	// The list takes over a copy, so the same Java pointer can be added to several lists or used
	// again elsewhere.
	tell(env, self, "addArg", { { x, amCopy } }, [](ReasoningKernel& k, TellArgs& a) { return k.contConceptList(a.take(0)); });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_closeArgList(JNIEnv* env, jobject self)
{
	// the tell that uses the list closes it; only the object is checked here
	BridgeLock lock(env, self);
	// Called for its check alone; the returned kernel is not needed.
	getK(env, self);
}

// ---------------------------------------------------------------- n-ary tells

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellEquivalentClass(JNIEnv* env, jobject self)
{
	// The list must hold the classes by now. The error name is plural although the native's name
	// is singular, and it is the one used in the exception.
	listTell(env, self, "tellEquivalentClasses", &ReasoningKernel::equalConcepts);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellDisjointClasses(JNIEnv* env, jobject self)
{
	listTell(env, self, "tellDisjointClasses", &ReasoningKernel::processDisjoint);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellEquivalentObjectProperties(JNIEnv* env, jobject self)
{
	// equalRoles also has a form with two trees; the parameter type of listTell picks the one
	// without arguments, which works on the list.
	listTell(env, self, "tellEquivalentObjectProperties", &ReasoningKernel::equalRoles);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellDisjointObjectProperties(JNIEnv* env, jobject self)
{
	listTell(env, self, "tellDisjointObjectProperties", &ReasoningKernel::disjointRoles);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellSameIndividuals(JNIEnv* env, jobject self)
{
	listTell(env, self, "tellSameIndividuals", &ReasoningKernel::processSame);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellDifferentIndividuals(JNIEnv* env, jobject self)
{
	listTell(env, self, "tellDifferentIndividuals", &ReasoningKernel::processDifferent);
}

// ---------------------------------------------------------------- class axioms

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellSubClassOf(JNIEnv* env, jobject self, jobject c, jobject d)
{
	// Both sides are handed over, so each is read as a copy, even when Java passes the same
	// pointer twice.
	tell(env, self, "tellSubClassOf", { { c, amCopy }, { d, amCopy } },
		[](ReasoningKernel& k, TellArgs& a) { return k.impliesConcepts(a.take(0), a.take(1)); });
}

// ---------------------------------------------------------------- object properties

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellSubObjectProperties(JNIEnv* env, jobject self, jobject r, jobject s)
{
	propertyPairTell(env, self, r, s, "tellSubObjectProperties", &ReasoningKernel::impliesRoles);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellInverseProperties(JNIEnv* env, jobject self, jobject r, jobject s)
{
	// States that r is equivalent to the inverse of s. Only s is copied, because building the
	// inverse uses up its tree, while r is just read.
	tell(env, self, "tellInverseProperties", { { r, amRef }, { s, amCopy } }, [](ReasoningKernel& k, TellArgs& a) {
		TreePtr inverse = inverseOf(a, 1);
		// A null inverse means that s is no property and counts as failure, so tell raises.
		// Otherwise equalRoles only reads the inverse, and TreePtr frees it afterwards.
		return inverse == nullptr || k.equalRoles(a.ref(0), inverse.get());
	});
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellObjectPropertyDomain(JNIEnv* env, jobject self, jobject r, jobject c)
{
	propertyWithFiller(env, self, r, c, "tellObjectPropertyDomain", &ReasoningKernel::setDomain);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellObjectPropertyRange(JNIEnv* env, jobject self, jobject r, jobject c)
{
	propertyWithFiller(env, self, r, c, "tellObjectPropertyRange", &ReasoningKernel::setRange);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellFunctionalObjectProperty(JNIEnv* env, jobject self, jobject r)
{
	propertyTell(env, self, r, "tellFunctionalObjectProperty", &ReasoningKernel::setFunctional);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellInverseFunctionalObjectProperty(JNIEnv* env, jobject self, jobject r)
{
	// Told as functionality of the inverse: r is inverse functional exactly when its inverse is
	// functional. The inverse is a temporary that is freed once setFunctional returns.
	tell(env, self, "tellInverseFunctionalObjectProperty", { { r, amCopy } }, [](ReasoningKernel& k, TellArgs& a) {
		TreePtr inverse = inverseOf(a, 0);
		return inverse == nullptr || k.setFunctional(inverse.get());
	});
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellSymmetricObjectProperty(JNIEnv* env, jobject self, jobject r)
{
	propertyTell(env, self, r, "tellSymmetricObjectProperty", &ReasoningKernel::setSymmetric);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellAntiSymmetricObjectProperty(JNIEnv* env, jobject self, jobject r)
{
	propertyTell(env, self, r, "tellAntiSymmetricObjectProperty", &ReasoningKernel::setAntiSymmetric);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellReflexiveObjectProperty(JNIEnv* env, jobject self, jobject r)
{
	propertyTell(env, self, r, "tellReflexiveObjectProperty", &ReasoningKernel::setReflexive);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellIrreflexiveObjectProperty(JNIEnv* env, jobject self, jobject r)
{
	propertyTell(env, self, r, "tellIrreflexiveObjectProperty", &ReasoningKernel::setIrreflexive);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellTransitiveObjectProperty(JNIEnv* env, jobject self, jobject r)
{
	propertyTell(env, self, r, "tellTransitiveObjectProperty", &ReasoningKernel::setTransitive);
}

// ---------------------------------------------------------------- data properties

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellDataPropertyDomain(JNIEnv* env, jobject self, jobject a, jobject c)
{
	// Uses the same kernel operation as the object property native; only the tree and the error
	// name differ.
	propertyWithFiller(env, self, a, c, "tellDataPropertyDomain", &ReasoningKernel::setDomain);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellDataPropertyRange(JNIEnv* env, jobject self, jobject a, jobject d)
{
	propertyWithFiller(env, self, a, d, "tellDataPropertyRange", &ReasoningKernel::setRange);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellSubDataProperties(JNIEnv* env, jobject self, jobject a, jobject b)
{
	propertyPairTell(env, self, a, b, "tellSubDataProperties", &ReasoningKernel::impliesRoles);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellEquivalentDataProperties(JNIEnv* env, jobject self, jobject a, jobject b)
{
	// Takes the pair directly, unlike the object property version, so no argument list has to be
	// open; propertyPairTell selects the two-tree form of equalRoles.
	propertyPairTell(env, self, a, b, "tellEquivalentDataProperties", &ReasoningKernel::equalRoles);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellDisjointDataProperties(JNIEnv* env, jobject self, jobject a, jobject b)
{
	propertyPairTell(env, self, a, b, "tellDisjointDataProperties", &ReasoningKernel::disjointRoles);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellFunctionalDataProperty(JNIEnv* env, jobject self, jobject a)
{
	propertyTell(env, self, a, "tellFunctionalDataProperty", &ReasoningKernel::setFunctional);
}

// ---------------------------------------------------------------- individuals

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellIndividualType(JNIEnv* env, jobject self, jobject i, jobject c)
{
	// The individual is read in place, and the class expression passes to the kernel.
	tell(env, self, "tellIndividualType", { { i, amRef }, { c, amCopy } },
		[](ReasoningKernel& k, TellArgs& a) { return k.instanceOf(a.ref(0), a.take(1)); });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellRelatedIndividuals(JNIEnv* env, jobject self, jobject i, jobject r, jobject j)
{
	// All three trees are only read here, in contrast to the negative form, which hands over its
	// last two.
	tell(env, self, "tellRelatedIndividuals", { { i, amRef }, { r, amRef }, { j, amRef } },
		[](ReasoningKernel& k, TellArgs& a) { return k.relatedTo(a.ref(0), a.ref(1), a.ref(2)); });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellNotRelatedIndividuals(JNIEnv* env, jobject self, jobject i, jobject r, jobject j)
{
	// Here r and j are copied, because relatedToNot takes ownership of both.
	individualWithTwo(env, self, i, r, j, "tellNotRelatedIndividuals", &ReasoningKernel::relatedToNot);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellRelatedIndividualValue(JNIEnv* env, jobject self, jobject i, jobject a, jobject v)
{
	individualWithTwo(env, self, i, a, v, "tellRelatedIndividualValue", &ReasoningKernel::valueOf);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellNotRelatedIndividualValue(JNIEnv* env, jobject self, jobject i, jobject a, jobject v)
{
	individualWithTwo(env, self, i, a, v, "tellNotRelatedIndividualValue", &ReasoningKernel::valueOfNot);
}

// ---------------------------------------------------------------- keys

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_tellHasKey(JNIEnv* env, jobject self, jobject c,
	jobjectArray objectProperties, jobjectArray dataProperties)
{
	// Repeats the steps of tell by hand, because its fixed argument list cannot hold arrays of
	// pointers.
	BridgeLock lock(env, self);
	guardedVoid(env, "tellHasKey", [&] {
		// Owned here until setKey is called, so each early return below frees the class tree.
		TreePtr keyClass = getTree(env, self, c);
		std::vector<const DLTree*> objects, data;
		// The chain stops at the first failure, so no array is read with an exception pending. A
		// null array just means no properties of that kind.
		if (raised(env) || !readPointerArray(env, self, objectProperties, objects)
			|| !readPointerArray(env, self, dataProperties, data))
			return;
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return;
		// Ownership of the class passes with release, while both vectors are borrowed trees that
		// the bridge keeps. As in tell, true means failure.
		if (k->setKey(keyClass.release(), objects, data))
			ThrowExc(env, errorDuring("tellHasKey"));
	});
}

} // extern "C"
