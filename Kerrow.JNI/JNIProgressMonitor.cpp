/*
 * Carries classification progress from the kernel to a Java monitor object and brings its cancel
 * answer back. The constructor resolves the Java methods once; each callback then fetches the
 * current thread's environment and does nothing when Java cannot be called. An exception thrown by
 * the monitor stays pending: it silences later notifications and makes isCancelled answer true.
 */
#include "JNIProgressMonitor.h"

#include <climits>

#include "JNISupport.h"

JNIProgressMonitor::JNIProgressMonitor(JNIEnv* env, jobject monitor)
{
	if (monitor == nullptr)
	{
		ThrowExc(env, "Can't get class of ProgressMonitor object");
		return;
	}
	if (env->GetJavaVM(&vm) != JNI_OK)
	{
		ThrowExc(env, "Can't get the Java VM of ProgressMonitor object");
		return;
	}
	// The reference passed in is valid only during this native call, while the monitor is used by
	// later ones.
	javaMonitor = env->NewGlobalRef(monitor);
	if (javaMonitor == nullptr)
		return;	// OutOfMemoryError pending
	LocalRef cls(env, env->GetObjectClass(monitor));
	if (cls.get() == nullptr)
	{
		ThrowExc(env, "Can't get class of ProgressMonitor object");
		return;
	}
	jclass c = static_cast<jclass>(cls.get());
	struct Lookup { jmethodID* id; const char* name; const char* signature; const char* message; };
	const Lookup lookups[] = {
		{ &startedId, "setClassificationStarted", "(I)V", "Can't get method setClassificationStarted" },
		{ &currentClassId, "setCurrentClass", "(Ljava/lang/String;)V", "Can't get method setCurrentClass" },
		{ &finishedId, "setFinished", "()V", "Can't get method setFinished" },
		{ &cancelledId, "isCancelled", "()Z", "Can't get method isCancelled" },
	};
	// cancelledId comes last and is what ok() tests, so a non-null value means the other three
	// were found as well.
	for (const Lookup& l : lookups)
	{
		*l.id = env->GetMethodID(c, l.name, l.signature);
		if (*l.id == nullptr)
		{
			cancelledId = nullptr;
			ThrowExc(env, l.message);
			return;
		}
	}
}

JNIProgressMonitor::~JNIProgressMonitor()
{
	// A failed method lookup leaves the global reference set while ok() is false, so the reference
	// itself is tested here.
	if (javaMonitor == nullptr)
		return;
	JNIEnv* env = nullptr;
	// DeleteGlobalRef is allowed with an exception pending
	if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env != nullptr)
		env->DeleteGlobalRef(javaMonitor);
}

JNIEnv* JNIProgressMonitor::callbackEnv() const
{
	if (!ok())
		return nullptr;
	JNIEnv* env = nullptr;
	if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || env == nullptr)
		return nullptr;
	return raised(env) ? nullptr : env;
}

void JNIProgressMonitor::setClassificationStarted(unsigned n)
{
	// jint is a signed 32-bit type: a count of 3000000000 is passed as 2147483647.
	if (JNIEnv* env = callbackEnv())
		env->CallVoidMethod(javaMonitor, startedId, static_cast<jint>(n > INT_MAX ? INT_MAX : n));
}

void JNIProgressMonitor::setCurrentClassName(const std::string& name)
{
	JNIEnv* env = callbackEnv();
	if (env == nullptr)
		return;
	// many classes are reported within one native call: free each string
	LocalRef text(env, makeJavaString(env, name));
	if (text.get() != nullptr)
		env->CallVoidMethod(javaMonitor, currentClassId, text.get());
}

void JNIProgressMonitor::setFinished()
{
	if (JNIEnv* env = callbackEnv())
		env->CallVoidMethod(javaMonitor, finishedId);
}

bool JNIProgressMonitor::isCancelled()
{
	// callbackEnv() does not serve here: it returns null both for a thread unknown to the machine,
	// which must answer false, and for a pending exception, which must answer true.
	if (!ok())
		return false;
	JNIEnv* env = nullptr;
	if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || env == nullptr)
		return false;
	// a monitor that threw stops the classification; its exception then
	// reaches the Java caller
	if (raised(env))
		return true;
	return env->CallBooleanMethod(javaMonitor, cancelledId) == JNI_TRUE || raised(env);
}

extern "C" JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_setProgressMonitor(JNIEnv* env, jobject self, jobject monitor)
{
	BridgeLock lock(env, self);
	guardedVoid(env, "setProgressMonitor", [&] {
		// Until release() the unique_ptr owns the monitor, so each early return destroys it
		// together with its global reference.
		std::unique_ptr<JNIProgressMonitor> pm(new JNIProgressMonitor(env, monitor));
		if (!pm->ok() || raised(env))
			return;
		ReasoningKernel* k = getK(env, self);
		if (k == nullptr)
			return;
		k->setProgressMonitor(pm.release());
	});
}
