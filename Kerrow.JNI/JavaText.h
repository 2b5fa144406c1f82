// Names between the kernel's UTF-8 bytes and Java's UTF-16 strings. JNI's
// own byte form (modified UTF-8) writes NUL as two bytes and characters
// beyond the Basic Multilingual Plane as two three-byte surrogates, so the
// bridge converts to and from UTF-16 itself.
//
// Both directions are total and inverse to each other on every Java string:
// a lone surrogate (legal in a Java string, no character) becomes its own
// three-byte form and comes back as itself. Bytes that are no UTF-8 at all
// (a name read from a file in another encoding) come back as their Latin-1
// characters rather than being lost.
#ifndef KERROW_JAVATEXT_H
#define KERROW_JAVATEXT_H

#include <jni.h>

#include <string>
#include <vector>

/// the UTF-8 bytes of N UTF-16 units
std::string utf16ToUtf8(const jchar* units, size_t n);
/// the UTF-16 units of the UTF-8 bytes of TEXT
std::vector<jchar> utf8ToUtf16(const std::string& text);

#endif
