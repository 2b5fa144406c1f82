// Natives for the number of threads classification and realisation use (the
// kernel option threads). Set between calls, under the bridge's lock like
// every other setting.
#include "JNISupport.h"

extern "C" {

JNIEXPORT void JNICALL Java_orvale_kerrow_Kerrow_setThreads(JNIEnv* env, jobject self, jint threads)
{
	BridgeLock lock(env, self);
	ReasoningKernel* k = getK(env, self);
	if (k == nullptr)
		return;
	if (threads < 0)
	{
		ThrowExc(env, "Kerrow Kernel: the number of threads cannot be negative (0 uses every core)");
		return;
	}
	guardedVoid(env, "setThreads", [&] { k->setThreads(static_cast<unsigned>(threads)); });
}

JNIEXPORT jint JNICALL Java_orvale_kerrow_Kerrow_getThreads(JNIEnv* env, jobject self)
{
	BridgeLock lock(env, self);
	ReasoningKernel* k = getK(env, self);
	if (k == nullptr)
		return 0;
	return guarded(env, "getThreads", jint(0), [&] { return static_cast<jint>(k->getThreads()); });
}

} // extern "C"
