// Natives that create, clear and delete the kernel of a Java Kerrow object.
#include "JNISupport.h"

extern "C" {

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_initKernel(JNIEnv* env, jobject self)
{
	BridgeLock lock(env, self);
	LocalRef cls(env, env->GetObjectClass(self));
	if (cls.get() == nullptr)
	{
		ThrowExc(env, "Can't get class of 'this'", JAVA_EXCEPTION);
		return;
	}
	jfieldID field = env->GetFieldID(static_cast<jclass>(cls.get()), "KernelId", "J");
	if (field == nullptr)
	{
		ThrowExc(env, "Can't get 'KernelId' field", JAVA_EXCEPTION);
		return;
	}
	try
	{
		MMKernel* mm = new MMKernel;
		BridgeLock::setCallKernel(mm);
		env->SetLongField(self, field, static_cast<jlong>(reinterpret_cast<intptr_t>(mm)));
	}
	catch (const std::bad_alloc&)
	{
		ThrowExc(env, "Kerrow Kernel: out of memory");
	}
	catch (const std::exception& e)
	{
		// e.g. an option table that cannot be set up
		ThrowExc(env, std::string("Kerrow Kernel: can not create a kernel: ") + e.what());
	}
	catch (...)
	{
		ThrowExc(env, "Kerrow Kernel: can not create a kernel");
	}
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_deleteKernel(JNIEnv* env, jobject self)
{
	BridgeLock lock(env, self);
	MMKernel* mm = getMMKernel(env, self);
	if (mm == nullptr)
		return;
	// the object must not keep the address of freed memory: later calls on it
	// then report an uninitialised kernel
	clearKernelId(env, self);
	BridgeLock::forgetKernel(mm);
	guardedVoid(env, "deleteKernel", [&] { delete mm; });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_clearKernel(JNIEnv* env, jobject self)
{
	BridgeLock lock(env, self);
	MMKernel* mm = getMMKernel(env, self);
	if (mm == nullptr)
		return;
	guardedVoid(env, "clearKernel", [&] {
		bool failed = mm->kernel->clearKB();
		mm->recorder->clear();
		// pointer objects made so far name freed trees: refuse them from now on
		++mm->generation;
		if (failed)
			ThrowExc(env, errorDuring("clearKernel"));
	});
}

} // extern "C"
