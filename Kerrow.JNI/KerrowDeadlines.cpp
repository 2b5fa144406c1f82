// Natives for the time-out of reasoning calls and for interrupting the call
// that runs. interruptKernel is the one native that takes no bridge lock: it
// runs on another thread while a reasoning call holds the lock, and only
// raises the kernel's cancel flag.
#include "JNISupport.h"

extern "C" {

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_setTimeout(JNIEnv* env, jobject self, jlong milliseconds)
{
	BridgeLock lock(env, self);
	ReasoningKernel* k = getK(env, self);
	if (k == nullptr)
		return;
	if (milliseconds < 0)
	{
		ThrowExc(env, "Kerrow Kernel: a time-out cannot be negative");
		return;
	}
	guardedVoid(env, "setTimeout", [&] { k->setTimeout(static_cast<unsigned long>(milliseconds)); });
}

JNIEXPORT jlong JNICALL Java_orvale_kerrow_Kerrow_getTimeout(JNIEnv* env, jobject self)
{
	BridgeLock lock(env, self);
	ReasoningKernel* k = getK(env, self);
	if (k == nullptr)
		return 0;
	return guarded(env, "getTimeout", jlong(0), [&] { return static_cast<jlong>(k->getTimeout()); });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_interruptKernel(JNIEnv* env, jobject self)
{
	if (ReasoningKernel* k = peekKernel(env, self))
		k->cancel();
}

} // extern "C"
