#include "JNISupport.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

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
		jfieldID field = env->GetFieldID(static_cast<jclass>(cls.get()), name, "J");
		if (field == nullptr)
			ThrowExc(env, missingMessage);
		return field;
	}

	jfieldID kernelIdField(JNIEnv* env, jobject self)
	{
		return longField(env, self, "KernelId", "Can't get 'KernelId' field");
	}

	/// the class, constructor and node field of a new pointer object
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

	/// length of the UTF-8 sequence starting at S, or 0 when it is not valid
	/// (overlong forms, surrogates and values above U+10FFFF included)
	size_t utf8Sequence(const unsigned char* s, uint32_t& code)
	{
		unsigned char c = s[0];
		size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
		if (len == 0)
			return 0;
		code = len == 1 ? c : c & (0x7F >> len);
		for (size_t i = 1; i < len; ++i)
		{
			if ((s[i] & 0xC0) != 0x80)
				return 0;
			code = (code << 6) | (s[i] & 0x3F);
		}
		static const uint32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
		if (code < least[len] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
			return 0;
		return len;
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
	runningCall = this;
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
	for (BridgeLock* call = runningCall; call != nullptr; call = call->outer)
		if (call->kernel == mm)
			call->kernel = nullptr;
}

// ---------------------------------------------------------------- classes and exceptions

jclass findClass(JNIEnv* env, const char* lookupName)
{
	std::string name(lookupName);
	// FindClass wants "pkg/Name" for plain classes; array names stay as they are
	if (name.size() > 2 && name.front() == 'L' && name.back() == ';')
		name = name.substr(1, name.size() - 2);
	return env->FindClass(name.c_str());
}

void ThrowExc(JNIEnv* env, const char* message, const char* className)
{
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
		ThrowExc(env, failMessage + ": " + e.what(), INTERRUPTED_EXCEPTION);
	}
	catch (const EKerrowOutOfMemory& e)
	{
		ThrowExc(env, e.what());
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
	BridgeLock::setCallKernel(mm);
	return mm;
}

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
	jfieldID field = kernelIdField(env, self);
	if (field != nullptr)
		env->SetLongField(self, field, 0);
}

// ---------------------------------------------------------------- pointer objects

void* getNodeAddress(JNIEnv* env, jobject obj)
{
	if (obj == nullptr)
	{
		ThrowExc(env, "Null pointer object given to Kerrow Kernel");
		return nullptr;
	}
	jfieldID node = longField(env, obj, "node", "Can't get 'node' field");
	if (node == nullptr)
		return nullptr;
	return fromJava(env->GetLongField(obj, node));
}

std::unique_ptr<DLTree> getTree(JNIEnv* env, jobject obj)
{
	return std::unique_ptr<DLTree>(clone(getPointer(env, obj)));
}

void registerPointer(DLTree* tree)
{
	MMKernel* mm = BridgeLock::callKernel();
	kr_assert(mm != nullptr);
	mm->recorder->add(tree);
}

jlong getId(const DLTree* tree)
{
	switch (tree->Element().getToken())
	{
	case TOP:
		return 1;
	case BOTTOM:
		return -1;
	case CNAME:
	case RNAME:
	case INAME:
		return toJava(tree->Element().getNE());
	default:
		return 0;
	}
}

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
	return newPointerObject(env, className, toJava(interval), 0);
}

// ---------------------------------------------------------------- strings

JavaString::JavaString(JNIEnv* e, jstring s) : env(e), text(s)
{
	if (s == nullptr)
	{
		ThrowExc(env, "Null string given to Kerrow Kernel");
		return;
	}
	chars = env->GetStringUTFChars(s, nullptr);	// raises OutOfMemoryError on failure
}

JavaString::~JavaString()
{
	if (chars != nullptr)
		env->ReleaseStringUTFChars(text, chars);
}

jstring makeJavaString(JNIEnv* env, const char* name)
{
	std::vector<jchar> units;
	const unsigned char* s = reinterpret_cast<const unsigned char*>(name);
	size_t n = std::strlen(name);
	units.reserve(n);
	for (size_t i = 0; i < n;)
	{
		uint32_t code = 0;
		size_t len = utf8Sequence(s + i, code);
		if (len == 0)
		{
			code = s[i];	// a stray byte: its Latin-1 character
			len = 1;
		}
		if (code >= 0x10000)
		{
			code -= 0x10000;
			units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
			units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
		}
		else
			units.push_back(static_cast<jchar>(code));
		i += len;
	}
	return env->NewString(units.data(), static_cast<jsize>(units.size()));
}
