/*
 * Connects Java objects with native kernel data: it translates class names, strings and C++
 * exceptions, and passes trees and intervals to Java as objects that hold an address. A native
 * call opens a BridgeLock; getMMKernel then reads the kernel from the Java object and records it
 * in the thread's innermost lock. The functions that return pointer objects take their kernel from
 * that record, so getMMKernel, or a function that calls it, has to run first. They report failure
 * as a pending Java exception and a null result.
 */
#include "JNISupport.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "JavaText.h"
#include "PointerCheck.h"
#include "tDataInterval.h"
#include "tNamedEntry.h"

namespace
{
	// addresses travel through Java longs at full width
	jlong toJava(const void* p) { return static_cast<jlong>(reinterpret_cast<intptr_t>(p)); }
	void* fromJava(jlong v) { return reinterpret_cast<void*>(static_cast<intptr_t>(v)); }

	/// the long field NAME of OBJ's class; null after raising
	jfieldID longField(JNIEnv* env, jobject obj, const char* name, const char* missingMessage)
	{
		LocalRef cls(env, env->GetObjectClass(obj));
		if (cls.get() == nullptr)
		{
			ThrowExc(env, "Can't get class of 'this'");
			return nullptr;
		}
		// A failed lookup leaves NoSuchFieldError pending; ThrowExc clears it and raises the given
		// message instead.
		jfieldID field = env->GetFieldID(static_cast<jclass>(cls.get()), name, "J");
		if (field == nullptr)
			ThrowExc(env, missingMessage);
		return field;
	}

	jfieldID kernelIdField(JNIEnv* env, jobject self)
	{
		return longField(env, self, "KernelId", "Can't get 'KernelId' field");
	}

	/// an internal check's "DIR/FILE:LINE: ..." as "FILE:LINE: ...": where
	/// the library was built says nothing to its caller
	std::string withoutDirectories(const std::string& text)
	{
		// "Kernel/a.cpp:12: x/y" becomes "a.cpp:12: x/y": searching backwards from the first colon
		// ignores slashes in the message itself.
		size_t colon = text.find(':');
		size_t slash = text.rfind('/', colon);
		return colon == std::string::npos || slash == std::string::npos ? text : text.substr(slash + 1);
	}

	/// a new pointer object over ADDRESS, owned by the current kernel
	jobject newPointerObject(JNIEnv* env, const char* className, jlong address, jlong id)
	{
		LocalRef cls(env, findClass(env, className));
		if (cls.get() == nullptr)
		{
			ThrowExc(env, "Can't get class for Pointer");
			return nullptr;
		}
		jclass c = static_cast<jclass>(cls.get());
		jmethodID ctor = env->GetMethodID(c, "<init>", "()V");
		if (ctor == nullptr)
		{
			ThrowExc(env, "Can't get c'tor for Pointer");
			return nullptr;
		}
		jobject obj = env->NewObject(c, ctor);
		if (obj == nullptr)
		{
			ThrowExc(env, "Can't create Pointer object");
			return nullptr;
		}
		jfieldID node = env->GetFieldID(c, "node", "J");
		if (node == nullptr)
		{
			env->DeleteLocalRef(obj);
			ThrowExc(env, "Can't get 'node' field");
			return nullptr;
		}
		env->SetLongField(obj, node, address);
		MMKernel* owner = BridgeLock::callKernel();
		if (owner == nullptr)
		{
			env->DeleteLocalRef(obj);
			ThrowExc(env, "Kerrow Kernel: a pointer object outside a call on a kernel");
			return nullptr;
		}
		if (!stampPointer(env, c, obj, *owner))
		{
			env->DeleteLocalRef(obj);
			return nullptr;
		}
		// With id 0 the field is neither looked up nor written, so a class without an "id" field
		// works too; intervals take this path.
		if (id != 0)
		{
			jfieldID idField = env->GetFieldID(c, "id", "J");
			if (idField == nullptr)
			{
				env->DeleteLocalRef(obj);
				ThrowExc(env, "Can't get 'id' field");
				return nullptr;
			}
			env->SetLongField(obj, idField, id);
		}
		return obj;
	}

}

// ---------------------------------------------------------------- lock

namespace
{
	/// the innermost native running on this thread
	thread_local BridgeLock* runningCall = nullptr;
}

BridgeLock::BridgeLock(JNIEnv* e, jobject self) : env(e), monitor(nullptr), outer(runningCall)
{
	// The locks of one thread form a chain through outer, so a nested native call has its own
	// kernel record and the destructor restores the caller's.
	runningCall = this;
	// monitor is set only after a successful MonitorEnter, so the destructor does not exit a
	// monitor it never entered.
	if (self != nullptr && env->MonitorEnter(self) == JNI_OK)
		monitor = self;
}

BridgeLock::~BridgeLock()
{
	runningCall = outer;
	if (monitor == nullptr)
		return;
	// MonitorExit is one of the calls JNI allows with an exception pending
	env->MonitorExit(monitor);
}

MMKernel* BridgeLock::callKernel()
{
	return runningCall ? runningCall->kernel : nullptr;
}

void BridgeLock::setCallKernel(MMKernel* mm)
{
	if (runningCall != nullptr)
		runningCall->kernel = mm;
}

void BridgeLock::forgetKernel(const MMKernel* mm)
{
	// The whole chain is walked, since outer calls on this thread may have recorded the same
	// kernel and would otherwise keep a stale pointer.
	for (BridgeLock* call = runningCall; call != nullptr; call = call->outer)
		if (call->kernel == mm)
			call->kernel = nullptr;
}

// ---------------------------------------------------------------- classes and exceptions

jclass findClass(JNIEnv* env, const char* lookupName)
{
	// "Lpkg/Name;" has 10 characters and yields the 8 between the first and the last;
	// "[Lpkg/Name;" starts with a bracket and is left alone.
	std::string name(lookupName);
	// FindClass wants "pkg/Name" for plain classes; array names stay as they are
	if (name.size() > 2 && name.front() == 'L' && name.back() == ';')
		name = name.substr(1, name.size() - 2);
	return env->FindClass(name.c_str());
}

void ThrowExc(JNIEnv* env, const char* message, const char* className)
{
	// JNI does not allow FindClass or ThrowNew while an exception is pending, so the new exception
	// replaces the old one.
	if (raised(env))
		env->ExceptionClear();
	jclass cls = findClass(env, className);
	if (cls == nullptr)
		return;	// NoClassDefFoundError is pending: that is what Java will see
	env->ThrowNew(cls, message);
	env->DeleteLocalRef(cls);
}

std::string errorDuring(const char* operation)
{
	return std::string("Kerrow Kernel: error during ") + operation + " processing";
}

// Works only inside a catch handler: the bare throw rethrows the exception being handled, and with
// none active it would terminate the program. The typed handlers stand before std::exception so
// that each kind keeps its own Java class or message. An exception already pending in Java takes
// precedence over the C++ one.
void raiseCurrentException(JNIEnv* env, const std::string& failMessage)
{
	if (raised(env))
		return;
	try
	{
		throw;
	}
	catch (const InconsistentKB&)
	{
		ThrowExc(env, "Kerrow.Kernel: inconsistent ontology", INCONSISTENT_EXCEPTION);
	}
	catch (const EKerrowLateTell& e)
	{
		ThrowExc(env, e.what());
	}
	catch (const EKerrowTimeout& e)
	{
		ThrowExc(env, failMessage + ": " + e.what(), TIMEOUT_EXCEPTION);
	}
	catch (const EKerrowCancelled& e)
	{
		// ClassificationCancelled derives from EKerrowCancelled, so a cancel through the progress
		// monitor is reported here.
		ThrowExc(env, failMessage + ": " + e.what(), INTERRUPTED_EXCEPTION);
	}
	catch (const EKerrowOutOfMemory& e)
	{
		ThrowExc(env, e.what());
	}
	catch (const std::bad_alloc&)
	{
		ThrowExc(env, failMessage + ": out of memory");
	}
	catch (const std::exception& e)
	{
		// the cause, so that a caller can act on it (a restriction too large
		// for the graph, a datatype mismatch, a refused preparation)
		std::string cause = e.what();
		if (dynamic_cast<const EKerrowAssert*>(&e) != nullptr)
			cause = withoutDirectories(cause);
		// With the failMessage "Kerrow Kernel: error during load processing" and the cause "Kerrow
		// Kernel: too large", Java reads "Kerrow Kernel: error during load processing: too large".
		const std::string prefix = "Kerrow Kernel: ";
		if (cause.compare(0, prefix.size(), prefix) == 0)
			cause.erase(0, prefix.size());	// said once is enough
		ThrowExc(env, cause.empty() ? failMessage : failMessage + ": " + cause);
	}
	catch (...)
	{
		ThrowExc(env, failMessage);
	}
}

// ---------------------------------------------------------------- kernels

MMKernel* getMMKernel(JNIEnv* env, jobject self)
{
	jfieldID field = kernelIdField(env, self);
	if (field == nullptr)
		return nullptr;
	MMKernel* mm = static_cast<MMKernel*>(fromJava(env->GetLongField(self, field)));
	if (mm == nullptr)
	{
		ThrowExc(env, "Uninitialized Kerrow kernel found");
		return nullptr;
	}
	// registerPointer, getId and both retObject functions find the kernel through this record.
	BridgeLock::setCallKernel(mm);
	return mm;
}

// The quiet counterpart of getK: a null object, a missing field or a zero id gives null with no
// Java exception left pending, and the kernel is not recorded for the running call.
ReasoningKernel* peekKernel(JNIEnv* env, jobject self)
{
	if (self == nullptr)
		return nullptr;
	LocalRef cls(env, env->GetObjectClass(self));
	if (cls.get() == nullptr)
		return nullptr;
	jfieldID field = env->GetFieldID(static_cast<jclass>(cls.get()), "KernelId", "J");
	if (field == nullptr)
	{
		env->ExceptionClear();
		return nullptr;
	}
	MMKernel* mm = static_cast<MMKernel*>(fromJava(env->GetLongField(self, field)));
	return mm != nullptr ? mm->kernel : nullptr;
}

ReasoningKernel* getK(JNIEnv* env, jobject self)
{
	MMKernel* mm = getMMKernel(env, self);
	return mm ? mm->kernel : nullptr;
}

void clearKernelId(JNIEnv* env, jobject self)
{
	// Once the field is zero, later getMMKernel calls raise an exception instead of using the old
	// address.
	jfieldID field = kernelIdField(env, self);
	if (field != nullptr)
		env->SetLongField(self, field, 0);
}

// ---------------------------------------------------------------- pointer objects

DLTree* getPointer(JNIEnv* env, jobject self, jobject obj)
{
	MMKernel* mm = getMMKernel(env, self);
	return mm ? static_cast<DLTree*>(ownedAddress(env, *mm, obj, pkTree)) : nullptr;
}

const TDataInterval* getInterval(JNIEnv* env, jobject self, jobject facet)
{
	MMKernel* mm = getMMKernel(env, self);
	return mm ? static_cast<const TDataInterval*>(ownedAddress(env, *mm, facet, pkInterval)) : nullptr;
}

std::unique_ptr<DLTree> getTree(JNIEnv* env, jobject self, jobject obj)
{
	// The copy belongs to the caller, unlike the borrowed pointer that getPointer returns.
	return std::unique_ptr<DLTree>(clone(getPointer(env, self, obj)));
}

void registerPointer(DLTree* tree)
{
	MMKernel* mm = BridgeLock::callKernel();
	kr_assert(mm != nullptr);
	mm->recorder->add(tree);
}

jlong getId(const DLTree* tree)
{
	// A name's id is the address of its entry, not of its tree, so two trees naming one entry
	// share an id. Trees other than names, TOP and BOTTOM get 0, which newPointerObject does not
	// store.
	switch (tree->Element().getToken())
	{
	case TOP:
		return 1;
	case BOTTOM:
		return -1;
	case CNAME:
	case RNAME:
	case INAME:
	{
		// a name keeps its identifier when its knowledge base is told again
		// after a stopped preprocessing
		const MMKernel* mm = BridgeLock::callKernel();
		const TNamedEntry* entry = tree->Element().getNE();
		return toJava(mm != nullptr ? mm->kernel->firstEntryOf(entry) : entry);
	}
	default:
		return 0;
	}
}

// Takes over the tree: if recording fails it is deleted here, but once it is recorded a later
// failure to build the Java object does not delete it.
jobject retObject(JNIEnv* env, DLTree* tree, const char* className)
{
	if (tree == nullptr)
	{
		ThrowExc(env, "Incorrect operand by Kerrow Kernel");
		return nullptr;
	}
	try
	{
		registerPointer(tree);
	}
	catch (...)
	{
		deleteTree(tree);
		raiseCurrentException(env, "Kerrow Kernel: can not record a pointer");
		return nullptr;
	}
	return newPointerObject(env, className, toJava(tree), getId(tree));
}

jobject retObject(JNIEnv* env, TDataInterval* interval, const char* className)
{
	if (interval == nullptr)
	{
		ThrowExc(env, "Incorrect operand by Kerrow Kernel");
		return nullptr;
	}
	// The owner is checked before note(), so an interval is not recorded when the call has no
	// kernel.
	MMKernel* owner = BridgeLock::callKernel();
	if (owner == nullptr)
	{
		ThrowExc(env, "Kerrow Kernel: a pointer object outside a call on a kernel");
		return nullptr;
	}
	owner->recorder->note(interval);
	return newPointerObject(env, className, toJava(interval), 0);
}

// ---------------------------------------------------------------- strings

JavaString::JavaString(JNIEnv* e, jstring s) : env(e)
{
	if (s == nullptr)
	{
		ThrowExc(env, "Null string given to Kerrow Kernel");
		return;
	}
	// the UTF-16 units themselves: JNI's own UTF form is modified UTF-8,
	// which spells NUL and characters beyond the BMP differently
	jsize length = env->GetStringLength(s);
	std::vector<jchar> units(static_cast<size_t>(length) + 1);	// + 1: never a null buffer
	env->GetStringRegion(s, 0, length, units.data());
	if (raised(env))
		return;
	text = utf16ToUtf8(units.data(), static_cast<size_t>(length));
	// Set last, so a null string or a failed copy returns without marking the text as valid.
	valid = true;
}

jstring makeJavaString(JNIEnv* env, const std::string& name)
{
	// NewString takes its length in UTF-16 units, not bytes or characters: U+1F600 is four bytes
	// in UTF-8 but two units here.
	std::vector<jchar> units = utf8ToUtf16(name);
	static const jchar none = 0;	// the empty name still needs a valid buffer
	return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
}
