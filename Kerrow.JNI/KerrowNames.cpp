// The name of a named entity, as the Java side gave it.
#include "JNISupport.h"
#include "tNamedEntry.h"

extern "C" JNIEXPORT jstring JNICALL Java_orvale_kerrow_Kerrow_getName(JNIEnv* env, jobject self, jobject p)
{
	BridgeLock lock(env, self);
	const DLTree* tree = getPointer(env, self, p);
	if (raised(env) || tree == nullptr)
		return nullptr;
	switch (tree->Element().getToken())
	{
	case CNAME:
	case INAME:
	case RNAME:
		return makeJavaString(env, tree->Element().getNE()->getNameString());
	default:
		return nullptr;	// the top or bottom class, or an unnamed expression
	}
}
