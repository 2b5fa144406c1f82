// Which Kerrow object, and which generation of its knowledge base, a pointer
// object belongs to. Every pointer object handed to Java carries the serial
// of its kernel and the kernel's generation (bumped by clearKernel); a pointer
// read back is resolved only when both match the kernel of the call and the
// kernel still records the address. So a pointer of another Kerrow object, of
// a closed one, or from before clearKernel is refused with a clear message
// before its native object is touched.
#ifndef KERROW_POINTERCHECK_H
#define KERROW_POINTERCHECK_H

#include <jni.h>

#include "Kernel.h"

/// writes the ownership of MM's current generation into the new pointer
/// object OBJ of class CLS; false after raising
bool stampPointer(JNIEnv* env, jclass cls, jobject obj, const MMKernel& mm);

/// what a pointer object's node addresses
enum PointerKind
{
	pkTree,     // an expression tree the recorder owns
	pkInterval, // a facet interval the datatypes own
};

/// the native address in OBJ when OBJ belongs to the current generation of
/// MM and MM handed the address out as KIND; null for an empty pointer object
/// (node 0) and after raising (check raised())
void* ownedAddress(JNIEnv* env, const MMKernel& mm, jobject obj, PointerKind kind);

#endif
