// Natives that reason: consistency, classification and realisation, boolean
// questions about classes, individuals and properties, and taxonomy queries.
#include "JNISupport.h"
#include "DataTypeCenter.h"
#include "JTaxonomyActor.h"

namespace
{
	/// a yes/no question over two recorded trees
	typedef bool (ReasoningKernel::*BinaryAsk)(const DLTree*, const DLTree*, bool&);
	/// a yes/no question over one recorded tree
	typedef bool (ReasoningKernel::*UnaryAsk)(const DLTree*, bool&);

	jboolean toJava(bool b) { return b ? JNI_TRUE : JNI_FALSE; }

	/// runs the kernel question ASK (true on failure) and maps its outcome
	template<class Ask>
	jboolean answer(JNIEnv* env, const char* operation, Ask ask)
	{
		// A throw inside ASK becomes a Java exception and the native answers JNI_FALSE, so on the
		// Java side false is an answer only when no exception arrives.
		return guarded(env, operation, static_cast<jboolean>(JNI_FALSE), [&]() -> jboolean {
			bool result = false;
			// The kernel reports failure by its return value and the answer through RESULT, so a
			// returned true means RESULT must not be used; it is turned into a KerrowException
			// here.
			if (ask(result))
			{
				ThrowExc(env, errorDuring(operation));
				return JNI_FALSE;
			}
			return toJava(result);
		});
	}

	// Resolves the pointer object to its recorded tree, then the kernel, and asks the member
	// function ASK through answer(). The natives with one argument differ only in the operation
	// name and the member pointer they pass.
	jboolean unaryQuestion(JNIEnv* env, jobject self, jobject a, const char* operation, UnaryAsk ask)
	{
		// Taken before the first lookup and held until the return, so the tree and the kernel stay
		// those of this call while the question runs.
		BridgeLock lock(env, self);
		DLTree* A = getPointer(env, self, a);
		// A null tree alone is no sign of failure, because an empty pointer object gives null
		// without raising. The pending exception is what decides; a null A goes on to the kernel
		// question as it is.
		if (raised(env))
			return JNI_FALSE;
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return JNI_FALSE;
		return answer(env, operation, [&](bool& result) { return (k->*ask)(A, result); });
	}

	jboolean binaryQuestion(JNIEnv* env, jobject self, jobject a, jobject b, const char* operation, BinaryAsk ask)
	{
		BridgeLock lock(env, self);
		DLTree* A = getPointer(env, self, a);
		// This check has to come before B is looked up: with an exception pending from A, the
		// second lookup would make JNI calls that are not allowed then.
		if (raised(env))
			return JNI_FALSE;
		DLTree* B = getPointer(env, self, b);
		if (raised(env))
			return JNI_FALSE;
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return JNI_FALSE;
		// A and B keep the order of the Java arguments, which matters for the questions that are
		// not symmetric, such as subsumption.
		return answer(env, operation, [&](bool& result) { return (k->*ask)(A, B, result); });
	}

	/// which walk a taxonomy query takes
	enum Walk
	{
		wParents,
		wAncestors,
		wChildren,
		wDescendants,
		wEquivalents,
		wDirectTypes,
		wTypes,
		wInstances,
		wSameAs,
		// The walks from here on go through the property taxonomy. Object and data property
		// natives share them and differ only in the policy that filters the entries.
		wRParents,
		wRAncestors,
		wRChildren,
		wRDescendants,
		wREquivalents,
	};

	// A template because the actor's type changes with the policy. It keeps the kernel's
	// convention: true means failure, and the results are found in ACTOR, not in the return value.
	template<class Actor>
	bool walk(ReasoningKernel& k, Walk w, const DLTree* q, Actor& actor)
	{
		switch (w)
		{
		case wParents: return k.getParents(q, actor);
		case wAncestors: return k.getAncestors(q, actor);
		case wChildren: return k.getChildren(q, actor);
		case wDescendants: return k.getDescendants(q, actor);
		case wEquivalents: return k.getEquivalents(q, actor);
		case wDirectTypes: return k.getDirectTypes(q, actor);
		case wTypes: return k.getTypes(q, actor);
		case wInstances: return k.getInstances(q, actor);
		case wSameAs: return k.getSameAs(q, actor);
		case wRParents: return k.getRParents(q, actor);
		case wRAncestors: return k.getRAncestors(q, actor);
		case wRChildren: return k.getRChildren(q, actor);
		case wRDescendants: return k.getRDescendants(q, actor);
		case wREquivalents: return k.getREquivalents(q, actor);
		}
		// Reached only for a value that is none of the enumerators; it counts as a failure, so the
		// caller raises instead of answering an empty result. A new enumerator needs its own case
		// above.
		return true;
	}

	/// a taxonomy query: SYNONYMS answers the query vertex's own entries,
	/// otherwise the collected groups (or the flat list of individuals)
	template<class Policy>
	jobjectArray taxonomyQuery(JNIEnv* env, jobject self, jobject q, const char* operation, Walk w, bool synonyms)
	{
		// Declared outside guarded() so that the monitor is still held while a C++ exception is
		// mapped to a Java one, and is released last.
		BridgeLock lock(env, self);
		return guarded(env, operation, static_cast<jobjectArray>(nullptr), [&]() -> jobjectArray {
			// Lives inside the guarded body: whether the walk fails, throws or succeeds, its
			// destructor frees the trees that were not yet handed to the recorder, and does so
			// before the lock is released.
			JTaxonomyActor<Policy> actor(env);
			DLTree* Q = getPointer(env, self, q);
			if (raised(env))
				return nullptr;
			// Besides giving the kernel to ask, this records it as the call's kernel, which is
			// where retObject registers the trees when the arrays are built below.
			ReasoningKernel* k = getK(env, self);
			if (k == nullptr)
				return nullptr;
			if (walk(*k, w, Q, actor))
			{
				ThrowExc(env, errorDuring(operation));
				return nullptr;
			}
			// With SYNONYMS the answer is one flat array of pointers, taken from the first group
			// reported. Otherwise class and property results are an array of arrays with one inner
			// array per vertex, while individuals come as one flat array.
			return synonyms ? actor.getSynonyms() : actor.getElements();
		});
	}

	/// the named classes of every vertex at or above the class BUILD makes
	/// from the recorded tree of the property P, its equivalents first
	template<class Build>
	jobjectArray classesAbove(JNIEnv* env, jobject self, jobject p, const char* operation, Build build)
	{
		BridgeLock lock(env, self);
		return guarded(env, operation, static_cast<jobjectArray>(nullptr), [&]() -> jobjectArray {
			DLTree* P = getPointer(env, self, p);
			if (raised(env))
				return nullptr;
			ReasoningKernel* k = getK(env, self);
			if (k == nullptr)
				return nullptr;
			// BUILD clones the property, so an empty pointer object is turned into an error here,
			// before any query is made from it.
			if (P == nullptr)
			{
				ThrowExc(env, errorDuring(operation));
				return nullptr;
			}
			// P stays with the recorder; BUILD works on a copy, and the class expression it
			// returns is owned here and freed after the walks.
			std::unique_ptr<DLTree> query(build(P));
			JTaxonomyActor<ClassPolicy> actor(env);
			// Both walks fill the same actor, so the groups of the equivalents come before those
			// of the ancestors. The first failure skips the rest. The query's own temporary
			// concept adds no group when its vertex has no visible name, as ClassPolicy::regular
			// rejects it.
			if (query == nullptr || k->getEquivalents(query.get(), actor) || k->getAncestors(query.get(), actor))
			{
				ThrowExc(env, errorDuring(operation));
				return nullptr;
			}
			return actor.getElements();
		});
	}

	/// Java arrays of pointer objects of CLASSNAME, one per group; the trees
	/// pass to the recorder (or are freed) whatever happens
	jobjectArray groupArrays(JNIEnv* env, const char* className, std::vector<std::vector<DLTree*>>& groups)
	{
		// The elements of the outer array are arrays themselves, so its element class needs the
		// array name: "Lorvale/kerrow/DataTypePointer;" gives "[Lorvale/kerrow/DataTypePointer;".
		std::string arrayClass = std::string("[") + className;
		LocalRef outer(env, findClass(env, arrayClass.c_str()));
		LocalRef inner(env, findClass(env, className));
		jobjectArray array = nullptr;
		if (outer.get() == nullptr || inner.get() == nullptr)
			ThrowExc(env, "Can't get class for Pointer");
		else
			array = env->NewObjectArray(static_cast<jsize>(groups.size()), static_cast<jclass>(outer.get()), nullptr);
		// Runs over the groups even when a lookup or allocation above has failed: the trees still
		// have to be freed, and the raised() checks keep the JNI calls out.
		for (size_t i = 0; i < groups.size(); ++i)
		{
			jobjectArray group = nullptr;
			if (!raised(env))
				group = env->NewObjectArray(static_cast<jsize>(groups[i].size()), static_cast<jclass>(inner.get()), nullptr);
			for (size_t j = 0; j < groups[i].size(); ++j)
			{
				DLTree* tree = groups[i][j];
				// The slot is cleared before the tree is passed on or deleted, so a caller that
				// frees what is left in GROUPS does not delete it a second time.
				groups[i][j] = nullptr;
				if (raised(env))
				{
					// Once an exception is pending no pointer object can be made, so the remaining
					// trees are deleted here instead of going to the recorder.
					deleteTree(tree);
					continue;
				}
				LocalRef element(env, retObject(env, tree, className));
				if (!raised(env))
					env->SetObjectArrayElement(group, static_cast<jsize>(j), element.get());
			}
			if (!raised(env))
				env->SetObjectArrayElement(array, static_cast<jsize>(i), group);
			// DeleteLocalRef is one of the calls JNI allows with an exception pending. Dropping
			// the reference in each round keeps the number of local references from growing with
			// the number of groups.
			if (group != nullptr)
				env->DeleteLocalRef(group);
		}
		return raised(env) ? nullptr : array;
	}

	/// the stage natives: only an inconsistent knowledge base is an expected failure
	void reachStage(JNIEnv* env, jobject self, void (ReasoningKernel::*stage)(), const char* operation)
	{
		// The stage is passed as a member pointer, so classify and realise share this lock, kernel
		// lookup and error mapping. Success is simply a return with no exception pending.
		BridgeLock lock(env, self);
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return;
		try
		{
			(k->*stage)();
		}
		catch (const InconsistentKB&)
		{
			// Raised directly with a fixed text, so the Java caller can tell an inconsistent
			// ontology from a failed run by the exception class.
			ThrowExc(env, "Kerrow.Kernel: inconsistent ontology", INCONSISTENT_EXCEPTION);
		}
		catch (const EKerrowStopped&)
		{
			// A stopped run becomes a timeout or an interruption exception, with the operation
			// named in its message.
			raiseCurrentException(env, errorDuring(operation));
		}
		catch (const std::bad_alloc& e)
		{
			// The exception's own text is kept only if it already speaks of "out of memory". A
			// bare text such as "std::bad_alloc" is replaced by the fixed message.
			ThrowExc(env, std::string(e.what()).find("out of memory") == std::string::npos
					? std::string("Kerrow Kernel: out of memory") : std::string(e.what()));
		}
		catch (...)
		{
			// a cancelled classification, a broken invariant: the text says which
			raiseCurrentException(env, errorDuring(operation));
		}
	}
}

extern "C" {

// ---------------------------------------------------------------- stages

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isKBConsistent(JNIEnv* env, jobject self)
{
	BridgeLock lock(env, self);
	ReasoningKernel* k = getK(env, self);
	if (k == nullptr)
		return JNI_FALSE;
	try
	{
		// Only a knowledge base still in the loading state is processed here, and only up to the
		// consistency check; in a later state the kernel is asked directly.
		if (k->getStatus() == ksLoading)
			k->processKB(ksCChecked);
		return toJava(k->isKBConsistent());
	}
	catch (const InconsistentKB&)
	{
		// Here inconsistency is the answer to the question, so it is returned as false with no
		// exception, unlike in classify and realise, where it is raised.
		return JNI_FALSE;
	}
	catch (const EKerrowStopped&)
	{
		raiseCurrentException(env, errorDuring("isKBConsistent"));
	}
	catch (const std::bad_alloc& e)
	{
		ThrowExc(env, std::string(e.what()).find("out of memory") == std::string::npos
				? std::string("Kerrow Kernel: out of memory") : std::string(e.what()));
	}
	catch (...)
	{
		raiseCurrentException(env, errorDuring("isKBConsistent"));
	}
	// Reached only from the handlers that raised; the value is a placeholder, since the Java
	// caller sees the exception.
	return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_classify(JNIEnv* env, jobject self)
{
	reachStage(env, self, &ReasoningKernel::classifyKB, "classify");
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_realise(JNIEnv* env, jobject self)
{
	reachStage(env, self, &ReasoningKernel::realiseKB, "realise");
}

// ---------------------------------------------------------------- yes/no questions

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isClassSatisfiable(JNIEnv* env, jobject self, jobject c)
{
	return unaryQuestion(env, self, c, "isClassSatisfiable", &ReasoningKernel::isSatisfiable);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isClassSubsumedBy(JNIEnv* env, jobject self, jobject c, jobject d)
{
	return binaryQuestion(env, self, c, d, "isClassSubsumedBy", &ReasoningKernel::isSubsumedBy);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isClassEquivalentTo(JNIEnv* env, jobject self, jobject c, jobject d)
{
	return binaryQuestion(env, self, c, d, "isClassEquivalentTo", &ReasoningKernel::isEquivalent);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isClassDisjointWith(JNIEnv* env, jobject self, jobject c, jobject d)
{
	return binaryQuestion(env, self, c, d, "isClassDisjointWith", &ReasoningKernel::isDisjoint);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isInstanceOf(JNIEnv* env, jobject self, jobject i, jobject c)
{
	// The individual comes first and the class second, as the Java method receives them.
	return binaryQuestion(env, self, i, c, "isInstanceOf", &ReasoningKernel::isInstance);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isObjectPropertyFunctional(JNIEnv* env, jobject self, jobject r)
{
	return unaryQuestion(env, self, r, "isObjectPropertyFunctional", &ReasoningKernel::isFunctional);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isObjectPropertyInverseFunctional(JNIEnv* env, jobject self, jobject r)
{
	return unaryQuestion(env, self, r, "isObjectPropertyInverseFunctional", &ReasoningKernel::isInverseFunctional);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isDataPropertyFunctional(JNIEnv* env, jobject self, jobject a)
{
	// The same kernel question serves object and data properties; only the operation name in an
	// error message differs.
	return unaryQuestion(env, self, a, "isDataPropertyFunctional", &ReasoningKernel::isFunctional);
}

// ---------------------------------------------------------------- class taxonomy

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askSubClasses(JNIEnv* env, jobject self, jobject c, jboolean direct)
{
	// DIRECT chooses between the children walk and the walk over the descendants; the shape of the
	// answer is the same for both.
	return taxonomyQuery<ClassPolicy>(env, self, c, "askSubClasses", direct ? wChildren : wDescendants, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askSuperClasses(JNIEnv* env, jobject self, jobject c, jboolean direct)
{
	return taxonomyQuery<ClassPolicy>(env, self, c, "askSuperClasses", direct ? wParents : wAncestors, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askEquivalentClasses(JNIEnv* env, jobject self, jobject c)
{
	return taxonomyQuery<ClassPolicy>(env, self, c, "askEquivalentClasses", wEquivalents, true);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askIndividualTypes(JNIEnv* env, jobject self, jobject i, jboolean direct)
{
	// The query is an individual but the results are classes, hence ClassPolicy, which leaves out
	// singletons and so keeps individuals from appearing among the types.
	return taxonomyQuery<ClassPolicy>(env, self, i, "askIndividualTypes", direct ? wDirectTypes : wTypes, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askInstances(JNIEnv* env, jobject self, jobject c)
{
	// IndividualPolicy makes the actor gather the entries of the visited vertices into one list,
	// so the grouping by vertex is not visible in the result.
	return taxonomyQuery<IndividualPolicy>(env, self, c, "askInstances", wInstances, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askSameAs(JNIEnv* env, jobject self, jobject i)
{
	return taxonomyQuery<IndividualPolicy>(env, self, i, "askSameAs", wSameAs, true);
}

// ---------------------------------------------------------------- property taxonomy

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askSuperObjectProperties(JNIEnv* env, jobject self, jobject r, jboolean direct)
{
	return taxonomyQuery<ObjectPropertyPolicy>(env, self, r, "askSuperObjectProperties", direct ? wRParents : wRAncestors, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askSubObjectProperties(JNIEnv* env, jobject self, jobject r, jboolean direct)
{
	return taxonomyQuery<ObjectPropertyPolicy>(env, self, r, "askSubObjectProperties", direct ? wRChildren : wRDescendants, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askEquivalentObjectProperties(JNIEnv* env, jobject self, jobject r)
{
	return taxonomyQuery<ObjectPropertyPolicy>(env, self, r, "askEquivalentObjectProperties", wREquivalents, true);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askSuperDataProperties(JNIEnv* env, jobject self, jobject a, jboolean direct)
{
	// DataPropertyPolicy filters exactly as the object property policy does, dropping system
	// entries and ids that are not positive; what changes is the class of the pointer objects
	// returned.
	return taxonomyQuery<DataPropertyPolicy>(env, self, a, "askSuperDataProperties", direct ? wRParents : wRAncestors, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askSubDataProperties(JNIEnv* env, jobject self, jobject a, jboolean direct)
{
	return taxonomyQuery<DataPropertyPolicy>(env, self, a, "askSubDataProperties", direct ? wRChildren : wRDescendants, false);
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askEquivalentDataProperties(JNIEnv* env, jobject self, jobject a)
{
	return taxonomyQuery<DataPropertyPolicy>(env, self, a, "askEquivalentDataProperties", wREquivalents, true);
}

// ---------------------------------------------------------------- property characteristics

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isObjectPropertySymmetric(JNIEnv* env, jobject self, jobject r)
{
	return unaryQuestion(env, self, r, "isObjectPropertySymmetric", &ReasoningKernel::isSymmetric);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isObjectPropertyAntiSymmetric(JNIEnv* env, jobject self, jobject r)
{
	return unaryQuestion(env, self, r, "isObjectPropertyAntiSymmetric", &ReasoningKernel::isAntiSymmetric);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isObjectPropertyTransitive(JNIEnv* env, jobject self, jobject r)
{
	return unaryQuestion(env, self, r, "isObjectPropertyTransitive", &ReasoningKernel::isTransitive);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isObjectPropertyReflexive(JNIEnv* env, jobject self, jobject r)
{
	return unaryQuestion(env, self, r, "isObjectPropertyReflexive", &ReasoningKernel::isReflexive);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isObjectPropertyIrreflexive(JNIEnv* env, jobject self, jobject r)
{
	return unaryQuestion(env, self, r, "isObjectPropertyIrreflexive", &ReasoningKernel::isIrreflexive);
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_Kerrow_isSameAs(JNIEnv* env, jobject self, jobject i, jobject j)
{
	return binaryQuestion(env, self, i, j, "isSameAs", &ReasoningKernel::isSameAs);
}

// ---------------------------------------------------------------- domains and ranges

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askObjectPropertDomain(JNIEnv* env, jobject self, jobject r)
{
	// Whatever has an R-successor is an instance of "R some TOP", so the named classes equivalent
	// to or above that expression are the domains of R.
	return classesAbove(env, self, r, "askObjectPropertyDomain",
		[](const DLTree* R) { return createSNFExists(clone(R), createTop()); });
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askObjectPropertyRange(JNIEnv* env, jobject self, jobject r)
{
	// The range of R is the domain of its inverse. For a property hasChild the query describes
	// whatever is the child of something, and the classes at or above it are the range.
	return classesAbove(env, self, r, "askObjectPropertyRange", [](const DLTree* R) -> DLTree* {
		std::unique_ptr<DLTree> copy(clone(R));
		DLTree* inverse = createInverse(copy.get());
		if (inverse == nullptr)
			return nullptr;	// no property: the ask reports its error
		// Once the inverse exists the copy is given up, so only the finished expression is freed
		// later. On the null return above, the copy is still owned and freed by the unique_ptr.
		copy.release();
		return createSNFExists(inverse, createTop());
	});
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askDataPropertyDomain(JNIEnv* env, jobject self, jobject a)
{
	return classesAbove(env, self, a, "askDataPropertyDomain",
		[](const DLTree* A) { return createSNFExists(clone(A), createTop()); });
}

/// one group per datatype every value of A belongs to (number, string, real,
/// in that order), then the group of the top data range
JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_Kerrow_askDataPropertyRange(JNIEnv* env, jobject self, jobject a)
{
	const char* operation = "askDataPropertyRange";
	BridgeLock lock(env, self);
	return guarded(env, operation, static_cast<jobjectArray>(nullptr), [&]() -> jobjectArray {
		DLTree* A = getPointer(env, self, a);
		if (raised(env))
			return nullptr;
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return nullptr;
		if (A == nullptr)
		{
			ThrowExc(env, errorDuring(operation));
			return nullptr;
		}
		DataTypeCenter& center = *k->getDataTypeCenter();
		std::vector<std::vector<DLTree*>> groups;
		// frees what groupArrays did not take over, on every path
		struct Holder
		{
			std::vector<std::vector<DLTree*>>& g;
			~Holder()
			{
				for (auto& group : g)
					for (DLTree* t : group)
						deleteTree(t);
			}
		} holder{ groups };
		// The order of this list is the order of the groups in the result. Each getter is called
		// once for the test and again for the result, because the first tree goes into the query
		// and is freed with it.
		for (DLTree* (DataTypeCenter::*type)() : { &DataTypeCenter::getNumberType, &DataTypeCenter::getStringType,
				 &DataTypeCenter::getRealType })
		{
			// every value of A is of the type when A has no value outside it
			std::unique_ptr<DLTree> outside(createSNFExists(clone(A), createSNFNot((center.*type)())));
			// Starts as true, the value that adds no group.
			bool satisfiable = true;
			if (k->isSatisfiable(outside.get(), satisfiable))
			{
				ThrowExc(env, errorDuring(operation));
				return nullptr;
			}
			// If the values of A must be strings, "A some not string" is unsatisfiable and the
			// string group is added. If A can have no value at all, the three tests are all
			// unsatisfiable and the result has four groups, the top one included.
			if (!satisfiable)
				groups.push_back({ (center.*type)() });
		}
		// Added without a test, so the result has at least this one group even when no datatype
		// fits.
		groups.push_back({ createTop() });
		return groupArrays(env, DATA_TYPE_POINTER, groups);
	});
}

} // extern "C"
