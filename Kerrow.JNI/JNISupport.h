// The frame every exported native of orvale.kerrow.Kerrow shares: finding the
// kernel of a Java object, handing native trees to Java as pointer objects and
// reading them back, and turning library failures into Java exceptions.
//
// Rules every native keeps:
//  * hold a BridgeLock for its whole run: a Kerrow object (its kernel and
//    its recorder) takes one call at a time, while the natives of different
//    Kerrow objects run at once on their own threads (the one exception,
//    interruptKernel, only raises the cancel flag of a running call: it must
//    not wait for that call's lock);
//  * once a Java exception is pending, call no JNI function but the few that
//    JNI allows then (the checks, the releases, MonitorExit), and return;
//  * let no C++ exception reach the virtual machine.
#ifndef KERROW_JNISUPPORT_H
#define KERROW_JNISUPPORT_H

#include <jni.h>

#include <memory>
#include <string>

#include "Kernel.h"

class TDataInterval;

// lookup names of the Java classes the library relies on
#define KERROW_EXCEPTION "Lorvale/kerrow/KerrowException;"
#define INCONSISTENT_EXCEPTION "Lorvale/kerrow/InconsistentOntologyException;"
#define TIMEOUT_EXCEPTION "Lorvale/kerrow/KerrowTimeoutException;"
#define INTERRUPTED_EXCEPTION "Lorvale/kerrow/KerrowInterruptedException;"
#define JAVA_EXCEPTION "Ljava/lang/Exception;"
#define CLASS_POINTER "Lorvale/kerrow/ClassPointer;"
#define INDIVIDUAL_POINTER "Lorvale/kerrow/IndividualPointer;"
#define OBJECT_PROPERTY_POINTER "Lorvale/kerrow/ObjectPropertyPointer;"
#define DATA_PROPERTY_POINTER "Lorvale/kerrow/DataPropertyPointer;"
#define DATA_VALUE_POINTER "Lorvale/kerrow/DataValuePointer;"
#define DATA_TYPE_POINTER "Lorvale/kerrow/DataTypePointer;"
#define DATA_TYPE_EXPRESSION_POINTER "Lorvale/kerrow/DataTypeExpressionPointer;"
#define DATA_TYPE_FACET "Lorvale/kerrow/DataTypeFacet;"

/// serialises the natives of one Java object on that object's monitor (Java
/// code may take it too to group several calls), and is the frame of the
/// running native: the kernel it resolved, whose recorder gets the trees it
/// hands out. Natives of different objects run at once.
class BridgeLock
{
	JNIEnv* env;
	jobject monitor;
	/// the frame of the native this one was called from (through a Java
	/// callback) on the same thread, or null
	BridgeLock* outer;
	MMKernel* kernel = nullptr;

public:
	BridgeLock(JNIEnv* e, jobject self);
	~BridgeLock();
	BridgeLock(const BridgeLock&) = delete;
	BridgeLock& operator=(const BridgeLock&) = delete;

	/// the kernel the native running on this thread created or resolved;
	/// null outside natives or before it resolved one
	static MMKernel* callKernel();
	/// records MM as the running native's kernel (getMMKernel and initKernel do)
	static void setCallKernel(MMKernel* mm);
	/// forgets MM wherever the running natives recorded it (it is deleted)
	static void forgetKernel(const MMKernel* mm);
};

/// a JNI class lookup with a name given either as a field descriptor
/// ("Lpkg/Name;") or as an array class name ("[Lpkg/Name;")
jclass findClass(JNIEnv* env, const char* lookupName);

/// raises a new exception of the named class with MESSAGE. A failed JNI
/// lookup that is still pending is replaced, so the Java side sees our message.
void ThrowExc(JNIEnv* env, const char* message, const char* className = KERROW_EXCEPTION);
inline void ThrowExc(JNIEnv* env, const std::string& message, const char* className = KERROW_EXCEPTION)
{
	ThrowExc(env, message.c_str(), className);
}

/// true when a Java exception is pending: the native must stop
inline bool raised(JNIEnv* env) { return env->ExceptionCheck() == JNI_TRUE; }

/// the kernel of the Java object (recorded as the call's kernel), or null after raising
ReasoningKernel* getK(JNIEnv* env, jobject self);
/// the MMKernel of the Java object, or null after raising
MMKernel* getMMKernel(JNIEnv* env, jobject self);
/// the kernel of the Java object, or null, without raising and without
/// recording it as the call's kernel: for the one native that runs beside another call
ReasoningKernel* peekKernel(JNIEnv* env, jobject self);
/// clears KernelId of the Java object (after its kernel was deleted)
void clearKernelId(JNIEnv* env, jobject self);

/// the recorded tree of a pointer object of SELF's kernel, in its current
/// generation (see PointerCheck.h), or null (check raised(): an empty pointer
/// object gives null without raising)
DLTree* getPointer(JNIEnv* env, jobject self, jobject obj);
/// the interval of a facet object of SELF's kernel, or null, as getPointer
const TDataInterval* getInterval(JNIEnv* env, jobject self, jobject facet);
/// a deep copy of the tree of a pointer object of SELF; null node gives null
std::unique_ptr<DLTree> getTree(JNIEnv* env, jobject self, jobject obj);

/// hands TREE to the recorder of the running native's kernel
void registerPointer(DLTree* tree);
/// the id a pointer object for TREE carries; 0 for unnamed trees
jlong getId(const DLTree* tree);

/// a new pointer object of the named class over TREE (recorded), or null after raising
jobject retObject(JNIEnv* env, DLTree* tree, const char* className);
/// a new facet object over INTERVAL (owned by the datatype registry), or null after raising
jobject retObject(JNIEnv* env, TDataInterval* interval, const char* className);

/// "Kerrow Kernel: error during " + OPERATION + " processing"
std::string errorDuring(const char* operation);
/// maps the exception being handled (call only inside a catch block) to a
/// Java exception: InconsistentKB to InconsistentOntologyException, a stopped
/// call to KerrowTimeoutException or KerrowInterruptedException (FAILMESSAGE
/// and the reason), anything else to KerrowException with FAILMESSAGE
/// followed by the exception's own text (": " and what()) when it has one.
/// A Java exception already pending
/// (thrown by a Java callback during reasoning) is left to reach the caller.
void raiseCurrentException(JNIEnv* env, const std::string& failMessage);

/// the contents of a Java string as the UTF-8 bytes of its characters
class JavaString
{
	JNIEnv* env;
	std::string text;
	bool valid = false;

public:
	JavaString(JNIEnv* e, jstring s);
	JavaString(const JavaString&) = delete;
	JavaString& operator=(const JavaString&) = delete;
	/// false after raising (a null string)
	bool ok() const { return valid; }
	const std::string& str() const { return text; }
};

/// a Java string holding the bytes of NAME (see JavaText.h)
jstring makeJavaString(JNIEnv* env, const std::string& name);

/// a local reference deleted at scope end
class LocalRef
{
	JNIEnv* env;
	jobject ref;

public:
	LocalRef(JNIEnv* e, jobject r) : env(e), ref(r) {}
	~LocalRef()
	{
		if (ref)
			env->DeleteLocalRef(ref);
	}
	LocalRef(const LocalRef&) = delete;
	LocalRef& operator=(const LocalRef&) = delete;
	jobject get() const { return ref; }
};

/// runs BODY under the error mapping: any exception becomes a Java exception
/// (see raiseCurrentException) and the native answers FAILVALUE
template<class Result, class Body>
Result guarded(JNIEnv* env, const char* operation, Result failValue, Body body)
{
	try
	{
		return body();
	}
	catch (...)
	{
		raiseCurrentException(env, errorDuring(operation));
		return failValue;
	}
}

/// guarded for natives without a result
template<class Body>
void guardedVoid(JNIEnv* env, const char* operation, Body body)
{
	try
	{
		body();
	}
	catch (...)
	{
		raiseCurrentException(env, errorDuring(operation));
	}
}

#endif
