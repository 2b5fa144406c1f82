// Natives that name entities and build class, property and data expressions.
// Each answers a new pointer object over a tree the kernel's recorder owns.
#include <functional>

#include "DataTypeCenter.h"
#include "DatatypeMap.h"
#include "JNISupport.h"
#include "tNECollection.h"

namespace
{
	// A call into these natives takes the bridge lock, copies its pointer arguments into owning
	// TreePtr holders, fetches the kernel, builds a new tree or data interval from the copies, and
	// wraps the result as a Java object. The natives are thin: they choose an operation name, a
	// result class and a build function, and shared helpers do the rest. A failure leaves through
	// the error mapping and the native answers null. Expressions over lists take no operands here;
	// they read the argument list held in the kernel, so that list must be filled and closed
	// before the call.
	typedef std::unique_ptr<DLTree> TreePtr;

	/// builds a tree with BUILD under the error mapping and wraps it
	template<class Build>
	jobject answerTree(JNIEnv* env, const char* operation, const char* className, Build build)
	{
		// Wrapping runs inside the guard together with the build, so a throw from either is
		// reported under the same operation name and the typed null becomes the answer.
		return guarded(env, operation, static_cast<jobject>(nullptr),
			[&]() -> jobject { return retObject(env, build(), className); });
	}

	/// a named entity: the name is registered on first use
	jobject namedEntity(JNIEnv* env, jobject self, jstring name, const char* operation,
		const char* className, const char* refusedMessage,
		DLTree* (ReasoningKernel::*ensure)(const std::string&))
	{
		// The lock comes before the kernel lookup and lasts to the end of the scope, so
		// deleteKernel, which takes the same lock, can't free the kernel while the name is being
		// registered.
		BridgeLock lock(env, self);
		JavaString text(env, name);
		if (!text.ok())
			return nullptr;
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return nullptr;
		// The member pointer lets one body serve classes, individuals and both kinds of property;
		// they differ only in the registering method, the result class and the refusal text.
		return guarded(env, operation, static_cast<jobject>(nullptr), [&]() -> jobject {
			DLTree* tree = nullptr;
			// This inner catch gives a refused name its own message for the kind of entity. Other
			// exceptions pass through it to the mapping in guarded.
			try
			{
				tree = (k->*ensure)(text.str());
			}
			catch (const CantRegName&)
			{
				ThrowExc(env, refusedMessage);
				return nullptr;
			}
			return retObject(env, tree, className);
		});
	}

	/// reads every pointer argument as a copy and the kernel; false after raising
	bool readCopies(JNIEnv* env, jobject self, std::initializer_list<std::pair<jobject, TreePtr*>> args,
		ReasoningKernel*& k)
	{
		// Arguments are read in list order and reading stops at the first that raises. Copies made
		// up to then stay in the caller's TreePtr variables and are freed when those go out of
		// scope.
		for (const auto& arg : args)
		{
			*arg.second = getTree(env, self, arg.first);
			// The test is for a pending Java exception, not for a null tree, so a null that came
			// without an exception goes on to the build function. Stopping here matters because
			// JNI allows few calls while an exception is pending.
			if (raised(env))
				return false;
		}
		k = getK(env, self);
		return k != nullptr;
	}

	/// a Java int read as a count; a negative one is refused, not wrapped round
	bool readCount(JNIEnv* env, jint n, const char* operation, unsigned& count)
	{
		if (n < 0)
		{
			ThrowExc(env, std::string("Kerrow Kernel: negative cardinality in ") + operation);
			return false;
		}
		// Zero passes and is a valid count. Without the test above, -1 would become 4294967295
		// with a 32-bit unsigned, turning a mistake into a huge cardinality.
		count = static_cast<unsigned>(n);
		return true;
	}

	/// an expression over one pointer argument
	jobject unaryExpr(JNIEnv* env, jobject self, jobject a, const char* operation, const char* className,
		const std::function<DLTree*(ReasoningKernel&, TreePtr&)>& build)
	{
		BridgeLock lock(env, self);
		// readCopies runs outside answerTree's guard, so it needs this outer try. A C++ exception
		// must not cross the JNI boundary into the virtual machine.
		try
		{
			TreePtr A;
			ReasoningKernel* k = nullptr;
			if (!readCopies(env, self, { { a, &A } }, k))
				return nullptr;
			// The build function gets the holder by reference and decides about ownership: it
			// releases the tree when the new expression takes it over, or leaves it in A to be
			// freed on return. Capturing locals by reference works because the lambda runs before
			// this call ends.
			return answerTree(env, operation, className, [&] { return build(*k, A); });
		}
		catch (...)
		{
			raiseCurrentException(env, errorDuring(operation));
			return nullptr;
		}
	}

	/// an expression over two pointer arguments
	jobject binaryExpr(JNIEnv* env, jobject self, jobject a, jobject b, const char* operation,
		const char* className, const std::function<DLTree*(ReasoningKernel&, TreePtr&, TreePtr&)>& build)
	{
		BridgeLock lock(env, self);
		try
		{
			TreePtr A, B;
			ReasoningKernel* k = nullptr;
			// The list order fixes which error is seen when both arguments are bad: a is read
			// first, and b is then not read at all.
			if (!readCopies(env, self, { { a, &A }, { b, &B } }, k))
				return nullptr;
			return answerTree(env, operation, className, [&] { return build(*k, A, B); });
		}
		catch (...)
		{
			raiseCurrentException(env, errorDuring(operation));
			return nullptr;
		}
	}

	/// a number restriction over a role and a filler
	jobject counted(JNIEnv* env, jobject self, jint n, jobject r, jobject c, const char* operation,
		DLTree* (*build)(unsigned, DLTree*, DLTree*))
	{
		BridgeLock lock(env, self);
		unsigned count = 0;
		// The count is tested before a tree is copied, so a negative number is reported even when
		// the role or filler is bad too.
		if (!readCount(env, n, operation, count))
			return nullptr;
		try
		{
			TreePtr R, C;
			ReasoningKernel* k = nullptr;
			if (!readCopies(env, self, { { r, &R }, { c, &C } }, k))
				return nullptr;
			// Both holders give up their trees at the call, so build must take ownership of the
			// role and the filler. A function that only borrows them does not fit here and would
			// leak both.
			return answerTree(env, operation, CLASS_POINTER,
				[&] { return build(count, R.release(), C.release()); });
		}
		catch (...)
		{
			raiseCurrentException(env, errorDuring(operation));
			return nullptr;
		}
	}

	/// a tree from the kernel alone (constants, closed argument lists)
	jobject nullary(JNIEnv* env, jobject self, const char* operation, const char* className,
		const std::function<DLTree*(ReasoningKernel&)>& build)
	{
		BridgeLock lock(env, self);
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return nullptr;
		// There are no pointer arguments to copy, and both the build and the wrapping run under
		// answerTree's guard, so this helper needs no try of its own.
		return answerTree(env, operation, className, [&] { return build(*k); });
	}

	// Also serves the two value restrictions: "R has value v" is the same as "some R in the set
	// holding just v", so getObjectValue and getDataValue need no builder of their own.
	DLTree* exists(ReasoningKernel&, TreePtr& R, TreePtr& C) { return createSNFExists(R.release(), C.release()); }
	DLTree* forall(ReasoningKernel&, TreePtr& R, TreePtr& C) { return createSNFForall(R.release(), C.release()); }
	// Gives Cardinality the plain function shape that counted expects, next to createSNFGE and
	// createSNFLE.
	DLTree* exactly(unsigned n, DLTree* R, DLTree* C) { return ReasoningKernel::Cardinality(n, R, C); }

	/// the inverse of R, or null (R then stays with the caller and is freed)
	DLTree* inverseOf(TreePtr& R)
	{
		// The tree is only lent until the result is known. Releasing it before the call would lose
		// it whenever createInverse answers null.
		DLTree* inverse = createInverse(R.get());
		if (inverse != nullptr)
			R.release();
		return inverse;
	}

	// ---------------------------------------------------------------- datatypes

	/// the datatype tree of a datatype IRI of the datatype map (rdfs:Literal
	/// is the top data range), or null for an unknown one
	DLTree* builtInDataType(ReasoningKernel& k, const std::string& iri, bool& known)
	{
		// The flag keeps an unknown IRI apart from a null tree, so the caller can raise an error
		// for the first without judging the pointer. The type centre is not asked about unknown
		// names.
		known = datatypeMap::isBuiltIn(iri);
		return known ? k.getDataTypeCenter()->getBuiltInDataType(iri) : nullptr;
	}

	// A maker borrows the value tree and must not free it: facetOf owns the copy and drops it on
	// return.
	typedef std::function<TDataInterval*(DataTypeCenter&, const DLTree*)> FacetMaker;

	/// a facet made by MAKE from one data value
	jobject facetOf(JNIEnv* env, jobject self, jobject v, const char* operation, const FacetMaker& make)
	{
		BridgeLock lock(env, self);
		try
		{
			TreePtr V;
			ReasoningKernel* k = nullptr;
			if (!readCopies(env, self, { { v, &V } }, k))
				return nullptr;
			return guarded(env, operation, static_cast<jobject>(nullptr), [&]() -> jobject {
				// V stays alive until after the interval has been wrapped, so the maker can read
				// the value tree freely during this call.
				TDataInterval* interval = make(*k->getDataTypeCenter(), V.get());
				return retObject(env, interval, DATA_TYPE_FACET);
			});
		}
		catch (...)
		{
			raiseCurrentException(env, errorDuring(operation));
			return nullptr;
		}
	}

	/// a facet bounded on one side by the value
	jobject facet(JNIEnv* env, jobject self, jobject v, const char* operation,
		TDataInterval* (DataTypeCenter::*make)(const DLTree*))
	{
		// Captures the member pointer by value and turns it into a FacetMaker, so the four bound
		// facets share the locking, copying and error path of facetOf.
		return facetOf(env, self, v, operation,
			[make](DataTypeCenter& center, const DLTree* value) { return (center.*make)(value); });
	}

	/// the data value of a value tree; EKerrow naming FACET for anything else
	const TDataEntry* valueOf(const DLTree* tree, const char* facetName)
	{
		// The order of the tests matters: null is ruled out before Element is read, and the token
		// is checked before unwrap, which is meant for data expressions. The last test refuses a
		// data expression that is a datatype rather than a value.
		if (tree == nullptr || tree->Element().getToken() != DATAEXPR || !DataTypeCenter::unwrap(tree)->isDataValue())
			error(std::string("the ") + facetName + " facet needs a data value");
		return DataTypeCenter::unwrap(tree);
	}

	/// a facet the datatype map knows by NAME, over one value
	FacetMaker namedFacet(const char* name)
	{
		// Only the pointer is captured, not the text, so name must outlive the returned maker. The
		// callers pass string literals, which last for the whole run; a temporary buffer would
		// dangle.
		return [name](DataTypeCenter& center, const DLTree* v) { return center.getNamedFacet(name, v); };
	}

	/// the enumeration facet of one value: exactly that value
	TDataInterval* enumeration(DataTypeCenter& center, const DLTree* v)
	{
		// Checked first, so a tree that is no data value is refused before an interval has been
		// made.
		const TDataEntry* value = valueOf(v, "enumeration");
		TDataInterval* interval = center.getMinInclusiveFacet(v);
		// Closes the interval from above at the value that already bounds it from below. For 5,
		// the facet starts as "5 and up" and ends as 5 alone; false keeps the bound inclusive,
		// since an exclusive one would shut out 5 itself.
		interval->updateMax(false, value);
		return interval;
	}

	/// true when TREE is built of data values only (the one-of of a list of them)
	bool onlyDataValues(const DLTree* tree)
	{
		// Ends the recursion: a NOT has one operand, so its missing side arrives here as null. A
		// wholly empty tree passes as well.
		if (tree == nullptr)
			return true;
		switch (tree->Element().getToken())
		{
		case DATAEXPR:
			// Datatypes and values share the DATAEXPR token, so the token alone doesn't settle it;
			// a datatype in the list makes the whole check fail.
			return DataTypeCenter::unwrap(tree)->isDataValue();
		// A disjunction can be held as a negated conjunction. The one-of of 1 and 2 is then
		// not(and(not 1, not 2)): the walk goes through NOT, AND and each inner NOT to the two
		// values, and answers true.
		case NOT:
		case AND:
			return onlyDataValues(tree->Left()) && onlyDataValues(tree->Right());
		// Constants name no class or datatype, so they pass. The disjunction of no values is the
		// bottom constant, which lets an empty one-of through.
		case BOTTOM:
		case TOP:
			return true;
		default:
			return false;
		}
	}
}

extern "C" {

// ---------------------------------------------------------------- named entities

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getNamedClass(JNIEnv* env, jobject self, jstring name)
{
	return namedEntity(env, self, name, "getNamedClass", CLASS_POINTER,
		"Kerrow Kernel: Can not register new class name", &ReasoningKernel::ensureConceptName);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getIndividual(JNIEnv* env, jobject self, jstring name)
{
	// An individual is registered as a singleton, which is why its tree can later stand as the
	// filler in getObjectValue.
	return namedEntity(env, self, name, "getIndividual", INDIVIDUAL_POINTER,
		"Kerrow Kernel: Can not register new individual name", &ReasoningKernel::ensureSingletonName);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getObjectProperty(JNIEnv* env, jobject self, jstring name)
{
	return namedEntity(env, self, name, "getObjectProperty", OBJECT_PROPERTY_POINTER,
		"Kerrow Kernel: Can not register new object property name", &ReasoningKernel::ensureObjectPropertyName);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataProperty(JNIEnv* env, jobject self, jstring name)
{
	return namedEntity(env, self, name, "getDataProperty", DATA_PROPERTY_POINTER,
		"Kerrow Kernel: Can not register new data property name", &ReasoningKernel::ensureDataPropertyName);
}

// ---------------------------------------------------------------- constants

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getThing(JNIEnv* env, jobject self)
{
	// Top needs no kernel instance, but going through nullary still demands a kernel, so the call
	// fails on an object without one, as the other natives do.
	return nullary(env, self, "getThing", CLASS_POINTER, [](ReasoningKernel&) { return ReasoningKernel::Top(); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getNothing(JNIEnv* env, jobject self)
{
	return nullary(env, self, "getNothing", CLASS_POINTER, [](ReasoningKernel&) { return ReasoningKernel::Bottom(); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataTop(JNIEnv* env, jobject self)
{
	// The same constant as getThing, wrapped as a datatype. getRestrictedDataType has a special
	// case for this constant.
	return nullary(env, self, "getDataTop", DATA_TYPE_POINTER, [](ReasoningKernel&) { return ReasoningKernel::Top(); });
}

// ---------------------------------------------------------------- class expressions

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getConceptAnd(JNIEnv* env, jobject self)
{
	// And takes its operands from the kernel's current argument list. Calling this before the list
	// is complete would build an expression over the wrong operands.
	return nullary(env, self, "getConceptAnd", CLASS_POINTER, [](ReasoningKernel& k) { return k.And(); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getConceptOr(JNIEnv* env, jobject self)
{
	return nullary(env, self, "getConceptOr", CLASS_POINTER, [](ReasoningKernel& k) { return k.Or(); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getOneOf(JNIEnv* env, jobject self)
{
	// Reads the same kind of argument list, but through processOneOf, where getConceptOr makes a
	// plain disjunction of it.
	return nullary(env, self, "getOneOf", CLASS_POINTER, [](ReasoningKernel& k) { return k.processOneOf(); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getConceptNot(JNIEnv* env, jobject self, jobject c)
{
	// The negation takes over the copied operand; the tree behind the Java object c is left as it
	// was, so c can be used again.
	return unaryExpr(env, self, c, "getConceptNot", CLASS_POINTER,
		[](ReasoningKernel&, TreePtr& C) { return createSNFNot(C.release()); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getObjectSome(JNIEnv* env, jobject self, jobject r, jobject c)
{
	return binaryExpr(env, self, r, c, "getObjectSome", CLASS_POINTER, exists);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getObjectAll(JNIEnv* env, jobject self, jobject r, jobject c)
{
	return binaryExpr(env, self, r, c, "getObjectAll", CLASS_POINTER, forall);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getObjectValue(JNIEnv* env, jobject self, jobject r, jobject i)
{
	return binaryExpr(env, self, r, i, "getObjectValue", CLASS_POINTER, exists);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getObjectAtLeast(JNIEnv* env, jobject self, jint n, jobject r, jobject c)
{
	return counted(env, self, n, r, c, "getObjectAtLeast", createSNFGE);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getObjectAtMost(JNIEnv* env, jobject self, jint n, jobject r, jobject c)
{
	return counted(env, self, n, r, c, "getObjectAtMost", createSNFLE);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getObjectExact(JNIEnv* env, jobject self, jint n, jobject r, jobject c)
{
	return counted(env, self, n, r, c, "getObjectExact", exactly);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getSelf(JNIEnv* env, jobject self, jobject r)
{
	return unaryExpr(env, self, r, "getSelf", CLASS_POINTER,
		[](ReasoningKernel&, TreePtr& R) { return ReasoningKernel::SelfReference(R.release()); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataSome(JNIEnv* env, jobject self, jobject a, jobject d)
{
	return binaryExpr(env, self, a, d, "getDataSome", CLASS_POINTER, exists);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataAll(JNIEnv* env, jobject self, jobject a, jobject d)
{
	return binaryExpr(env, self, a, d, "getDataAll", CLASS_POINTER, forall);
}

// getDataValue is overloaded in Java, so JNI needs the long name: two underscores, then the
// parameter types, with _2 standing for the semicolon that ends each class name. A change to a
// parameter type in Java must be repeated here, or the method won't link.
JNIEXPORT jobject JNICALL
Java_orvale_kerrow_Kerrow_getDataValue__Lorvale_kerrow_DataPropertyPointer_2Lorvale_kerrow_DataValuePointer_2(
	JNIEnv* env, jobject self, jobject a, jobject v)
{
	return binaryExpr(env, self, a, v, "getDataValue", CLASS_POINTER, exists);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataAtLeast(JNIEnv* env, jobject self, jint n, jobject a, jobject d)
{
	return counted(env, self, n, a, d, "getDataAtLeast", createSNFGE);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataAtMost(JNIEnv* env, jobject self, jint n, jobject a, jobject d)
{
	return counted(env, self, n, a, d, "getDataAtMost", createSNFLE);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataExact(JNIEnv* env, jobject self, jint n, jobject a, jobject d)
{
	return counted(env, self, n, a, d, "getDataExact", exactly);
}

// ---------------------------------------------------------------- property expressions

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getInverseProperty(JNIEnv* env, jobject self, jobject r)
{
	// When inverseOf answers null, the copy stays in the holder and unaryExpr frees it; the null
	// tree itself still goes on to retObject.
	return unaryExpr(env, self, r, "getInverseProperty", OBJECT_PROPERTY_POINTER,
		[](ReasoningKernel&, TreePtr& R) { return inverseOf(R); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getPropertyComposition(JNIEnv* env, jobject self)
{
	// The links of the chain come from the kernel's argument list, and their order there matters,
	// because composing properties is not commutative.
	return nullary(env, self, "getPropertyComposition", OBJECT_PROPERTY_POINTER,
		[](ReasoningKernel& k) { return k.Compose(); });
}

// ---------------------------------------------------------------- data ranges and values

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getBuiltInDataType(JNIEnv* env, jobject self, jstring name)
{
	BridgeLock lock(env, self);
	JavaString iri(env, name);
	if (!iri.ok())
		return nullptr;
	ReasoningKernel* k = getK(env, self);
	if (k == nullptr)
		return nullptr;
	return guarded(env, "getBuiltInDataType", static_cast<jobject>(nullptr), [&]() -> jobject {
		bool known = false;
		DLTree* type = builtInDataType(*k, iri.str(), known);
		// Judged by the flag and not by the pointer, so an IRI outside the datatype map raises an
		// error instead of coming back as an object over a null tree.
		if (!known)
		{
			ThrowExc(env, "Unsupported datatype in getBuiltInDataType");
			return nullptr;
		}
		return retObject(env, type, DATA_TYPE_POINTER);
	});
}

JNIEXPORT jobject JNICALL
Java_orvale_kerrow_Kerrow_getDataValue__Ljava_lang_String_2Lorvale_kerrow_DataTypePointer_2(
	JNIEnv* env, jobject self, jstring text, jobject t)
{
	BridgeLock lock(env, self);
	JavaString value(env, text);
	if (!value.ok())
		return nullptr;
	// Here the argument copies are read inside the guard, so no outer try is needed, unlike in
	// unaryExpr and binaryExpr.
	return guarded(env, "getDataValue", static_cast<jobject>(nullptr), [&]() -> jobject {
		TreePtr T;
		ReasoningKernel* k = nullptr;
		if (!readCopies(env, self, { { t, &T } }, k))
			return nullptr;
		DLTree* tree = nullptr;
		try
		{
			// The datatype tree is only lent; T frees it on each way out of the lambda, including
			// the throw.
			tree = k->getDataTypeCenter()->getDataValue(value.str(), T.get());
		}
		catch (const CantRegName&)
		{
			ThrowExc(env, "Kerrow Kernel: Can not register new data value");
			return nullptr;
		}
		return retObject(env, tree, DATA_VALUE_POINTER);
	});
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataSubType(JNIEnv* env, jobject self, jstring name, jobject t)
{
	BridgeLock lock(env, self);
	// The text is converted only so that an unreadable name ends the call; it plays no part in the
	// result.
	JavaString subName(env, name);
	if (!subName.ok())
		return nullptr;
	return guarded(env, "getDataSubType", static_cast<jobject>(nullptr), [&]() -> jobject {
		TreePtr T;
		ReasoningKernel* k = nullptr;
		if (!readCopies(env, self, { { t, &T } }, k))
			return nullptr;
		// a sub-type is not registered under its name: it is its base datatype
		return retObject(env, T.release(), DATA_TYPE_EXPRESSION_POINTER);
	});
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getRestrictedDataType(JNIEnv* env, jobject self, jobject t, jobject f)
{
	BridgeLock lock(env, self);
	return guarded(env, "getRestrictedDataType", static_cast<jobject>(nullptr), [&]() -> jobject {
		TreePtr T;
		ReasoningKernel* k = nullptr;
		if (!readCopies(env, self, { { t, &T } }, k))
			return nullptr;
		const TDataInterval* interval = getInterval(env, self, f);
		// Tells a failed lookup from a null interval that came without an exception; only the
		// latter goes on to the test below.
		if (raised(env))
			return nullptr;
		DataTypeCenter& center = *k->getDataTypeCenter();
		// Makes a fresh expression from the base type and leaves T untouched, since the
		// restrictions T already has are read from it a few lines on.
		DLTree* expr = center.getDataExpr(T.get());
		if (expr == nullptr || interval == nullptr)
			return retObject(env, static_cast<DLTree*>(nullptr), DATA_TYPE_EXPRESSION_POINTER);
		// Holds the new expression while the facets are applied, so a throw from applyFacet frees
		// it. Ownership passes to the wrapper only at the release on the last line.
		TreePtr guard(expr);
		// the top data range has no restrictions of its own to carry over
		if (!isConst(T.get()))
			center.applyFacet(expr, T.get());
		// Added on top of the restrictions carried over from T. With a base already limited to 3
		// and up and a facet of at most 7, the first call brings over the 3 and this one adds the
		// 7, leaving 3 to 7.
		center.applyFacet(expr, interval);
		return retObject(env, guard.release(), DATA_TYPE_EXPRESSION_POINTER);
	});
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getMinInclusiveFacet(JNIEnv* env, jobject self, jobject v)
{
	return facet(env, self, v, "getMinInclusiveFacet", &DataTypeCenter::getMinInclusiveFacet);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getMaxInclusiveFacet(JNIEnv* env, jobject self, jobject v)
{
	return facet(env, self, v, "getMaxInclusiveFacet", &DataTypeCenter::getMaxInclusiveFacet);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getMinExclusiveFacet(JNIEnv* env, jobject self, jobject v)
{
	// Differs from the inclusive facet only at the bound: for 5, the inclusive one admits 5 and
	// this one starts just above it.
	return facet(env, self, v, "getMinExclusiveFacet", &DataTypeCenter::getMinExclusiveFacet);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getMaxExclusiveFacet(JNIEnv* env, jobject self, jobject v)
{
	return facet(env, self, v, "getMaxExclusiveFacet", &DataTypeCenter::getMaxExclusiveFacet);
}

// ---------------------------------------------------------------- data one-of, complement, further facets

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getDataEnumeration(JNIEnv* env, jobject self)
{
	return nullary(env, self, "getDataEnumeration", DATA_TYPE_EXPRESSION_POINTER, [](ReasoningKernel& k) {
		// the values of the current argument list, as their disjunction
		TreePtr values(k.Or());
		// The argument list can hold trees of other kinds too, so the finished disjunction is
		// checked. When error throws, the holder frees the tree.
		if (!onlyDataValues(values.get()))
			error("a data one-of holds data values only");
		return values.release();
	});
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getNot(JNIEnv* env, jobject self, jobject d)
{
	// Builds the same negation as getConceptNot and differs only in the Java class of the result.
	// Nothing here checks that the operand is a data range.
	return unaryExpr(env, self, d, "getNot", DATA_TYPE_EXPRESSION_POINTER,
		[](ReasoningKernel&, TreePtr& D) { return createSNFNot(D.release()); });
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getEnumeration(JNIEnv* env, jobject self, jobject v)
{
	return facetOf(env, self, v, "getEnumeration", enumeration);
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getTotalDigitsFacet(JNIEnv* env, jobject self, jobject v)
{
	// This and the facets below differ only in the name looked up. They don't pass through
	// valueOf, so judging the value is left to getNamedFacet.
	return facetOf(env, self, v, "getTotalDigitsFacet", namedFacet("totalDigits"));
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getFractionDigitsFacet(JNIEnv* env, jobject self, jobject v)
{
	return facetOf(env, self, v, "getFractionDigitsFacet", namedFacet("fractionDigits"));
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getLength(JNIEnv* env, jobject self, jobject v)
{
	return facetOf(env, self, v, "getLength", namedFacet("length"));
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getMinLength(JNIEnv* env, jobject self, jobject v)
{
	return facetOf(env, self, v, "getMinLength", namedFacet("minLength"));
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getMaxLength(JNIEnv* env, jobject self, jobject v)
{
	return facetOf(env, self, v, "getMaxLength", namedFacet("maxLength"));
}

JNIEXPORT jobject JNICALL Java_orvale_kerrow_Kerrow_getPattern(JNIEnv* env, jobject self, jobject v)
{
	// The pattern comes as a data value object, not as a Java string, so the caller must first
	// make one, for instance with getDataValue.
	return facetOf(env, self, v, "getPattern", namedFacet("pattern"));
}

} // extern "C"
