/*
 * Writes a kernel's identity into Java pointer objects and later checks it before turning such an
 * object back into a native address. stampPointer stores the serial and the generation, but leaves
 * the node field alone. ownedAddress reads all three fields through readFields and compares them
 * with the kernel of the call. The recorder is asked last, by address value, so nothing here
 * dereferences the node.
 */
#include "PointerCheck.h"

#include <cstdint>

#include "JNISupport.h"

namespace
{
	/// the long field NAME of CLS; null after raising "Can't get 'NAME' field"
	jfieldID ownershipField(JNIEnv* env, jclass cls, const char* name)
	{
		jfieldID field = env->GetFieldID(cls, name, "J");
		if (field == nullptr)
			ThrowExc(env, std::string("Can't get '") + name + "' field");
		return field;
	}

	/// the node, kernel and generation fields of OBJ; false after raising
	bool readFields(JNIEnv* env, jobject obj, jlong& node, jlong& kernel, jlong& generation)
	{
		LocalRef cls(env, env->GetObjectClass(obj));
		if (cls.get() == nullptr)
		{
			ThrowExc(env, "Can't get class of 'this'");
			return false;
		}
		jclass c = static_cast<jclass>(cls.get());
		jfieldID nodeField = ownershipField(env, c, "node");
		if (nodeField == nullptr)
			return false;
		node = env->GetLongField(obj, nodeField);
		// The kernel and generation arguments keep the caller's values on this path, so
		// ownedAddress must test node before it compares them.
		if (node == 0)
			return true;	// an empty pointer object: nothing to own
		jfieldID kernelField = ownershipField(env, c, "kernel");
		if (kernelField == nullptr)
			return false;
		jfieldID generationField = ownershipField(env, c, "generation");
		if (generationField == nullptr)
			return false;
		kernel = env->GetLongField(obj, kernelField);
		generation = env->GetLongField(obj, generationField);
		return true;
	}
}

bool stampPointer(JNIEnv* env, jclass cls, jobject obj, const MMKernel& mm)
{
	jfieldID kernelField = ownershipField(env, cls, "kernel");
	if (kernelField == nullptr)
		return false;
	jfieldID generationField = ownershipField(env, cls, "generation");
	if (generationField == nullptr)
		return false;
	// Both field IDs are found before either field is written, so a failed lookup leaves the
	// object unchanged.
	env->SetLongField(obj, kernelField, static_cast<jlong>(mm.serial));
	env->SetLongField(obj, generationField, static_cast<jlong>(mm.generation));
	return true;
}

void* ownedAddress(JNIEnv* env, const MMKernel& mm, jobject obj, PointerKind kind)
{
	if (obj == nullptr)
	{
		ThrowExc(env, "Null pointer object given to Kerrow Kernel");
		return nullptr;
	}
	jlong node = 0, kernel = 0, generation = 0;
	if (!readFields(env, obj, node, kernel, generation) || node == 0)
		return nullptr;
	// Generations are counted per kernel, so equal generations, say 3 and 3, mean nothing until
	// the serials agree.
	if (static_cast<uint64_t>(kernel) != mm.serial)
	{
		ThrowExc(env, "Kerrow Kernel: the pointer was made by another Kerrow object");
		return nullptr;
	}
	if (static_cast<uint64_t>(generation) != mm.generation)
	{
		ThrowExc(env, "Kerrow Kernel: the pointer is stale: it was made before the last clearKernel() of its Kerrow object");
		return nullptr;
	}
	void* address = reinterpret_cast<void*>(static_cast<intptr_t>(node));
	// a tree where an interval is expected, or the reverse, is no address of that kind
	if (kind == pkTree ? !mm.recorder->holdsTree(address) : !mm.recorder->holdsNoted(address))
	{
		ThrowExc(env, "Kerrow Kernel: the pointer was not made by this Kerrow object");
		return nullptr;
	}
	return address;
}
