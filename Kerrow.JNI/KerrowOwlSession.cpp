// The natives of orvale.kerrow.owlapi.NativeSession: an owl::ReasonerSession
// per Java object, fed functional-syntax documents and asked by IRI. Strings
// cross as UTF-16 both ways (never modified UTF-8), so every IRI arrives
// intact. The Java side calls these under the bridge's lock, one at a time.
//
// While a native runs, the session's progress monitor reports to the Java
// object that made the call and asks it whether to stop; a stop surfaces as
// orvale.kerrow.owlapi.ReasoningCancelled, which the Java side turns into a
// time-out or an interruption.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "Entailment.h"
#include "Kernel.h"
#include "OwlReader.h"
#include "ReasonerSession.h"
#include "Interruption.h"
#include "tProgressMonitor.h"

namespace {

// Bridges a Java object to a heap-allocated reasoner session whose address Java keeps as a long.
// open turns the documents into UTF-8, builds the session and hands the address out; close deletes
// it, and the address is invalid from then on. The queries share one path: strings are read first,
// then withSession checks the address, binds the progress monitor to the calling object, runs a
// lambda on the session and turns a C++ exception into a Java one. Results travel back as Java
// strings, arrays of strings or arrays of string groups. A fail value such as 0, false or null
// means an error only when a Java exception is pending.
const char* const kerrowException = "orvale/kerrow/KerrowException";
const char* const inconsistentException = "orvale/kerrow/InconsistentOntologyException";
const char* const cancelledException = "orvale/kerrow/owlapi/ReasoningCancelled";
const char* const timeoutException = "orvale/kerrow/KerrowTimeoutException";
const char* const unsupportedException = "java/lang/UnsupportedOperationException";

// Most JNI functions may not be called while an exception is pending, so this check guards the
// steps that follow a call into Java.
bool pending(JNIEnv* env) { return env->ExceptionCheck() == JNI_TRUE; }

// ---------------------------------------------------------------- strings

std::string toUtf8(const jchar* s, jsize n) {
	std::string out;
	// A lower bound only: one UTF-16 unit can need up to three bytes, and the string grows when it
	// does.
	out.reserve(size_t(n));
	for (jsize i = 0; i < n; ++i) {
		uint32_t c = s[i];
		// A high surrogate counts as half of a pair only when a low one follows within the range.
		// D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra ++i steps over
		// the second unit.
		if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
			c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
			++i;
		} else if (c >= 0xD800 && c <= 0xDFFF) {
			c = 0xFFFD;  // a lone surrogate has no UTF-8 form
		}
		// The length follows from the size of the code point: U+00E9 becomes C3 A9, U+20AC becomes
		// E2 82 AC and U+1F600 becomes F0 9F 98 80. NUL stays a single zero byte, unlike in JNI's
		// modified UTF-8.
		if (c < 0x80) {
			out += char(c);
		} else if (c < 0x800) {
			out += char(0xC0 | (c >> 6));
			out += char(0x80 | (c & 0x3F));
		} else if (c < 0x10000) {
			out += char(0xE0 | (c >> 12));
			out += char(0x80 | ((c >> 6) & 0x3F));
			out += char(0x80 | (c & 0x3F));
		} else {
			out += char(0xF0 | (c >> 18));
			out += char(0x80 | ((c >> 12) & 0x3F));
			out += char(0x80 | ((c >> 6) & 0x3F));
			out += char(0x80 | (c & 0x3F));
		}
	}
	return out;
}

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD
std::u16string toUtf16(const std::string& s) {
	std::u16string out;
	// Enough for any input, since no sequence yields more UTF-16 units than it has bytes: four
	// bytes give two units, and a malformed byte gives one.
	out.reserve(s.size());
	for (size_t i = 0; i < s.size();) {
		unsigned char b = static_cast<unsigned char>(s[i]);
		uint32_t c;
		size_t len;
		// The lead byte decides the sequence length and keeps only its payload bits in c. A
		// continuation byte in lead position, or F8 and above, matches no case and is replaced on
		// its own.
		if (b < 0x80) {
			c = b;
			len = 1;
		} else if ((b & 0xE0) == 0xC0) {
			c = b & 0x1F;
			len = 2;
		} else if ((b & 0xF0) == 0xE0) {
			c = b & 0x0F;
			len = 3;
		} else if ((b & 0xF8) == 0xF0) {
			c = b & 0x07;
			len = 4;
		} else {
			out += u'\uFFFD';
			++i;
			continue;
		}
		// The length test comes first so that the loop does not index past the end of a truncated
		// sequence; the loop then stops at the first byte that is not of the form 10xxxxxx.
		bool ok = i + len <= s.size();
		for (size_t k = 1; ok && k < len; ++k) {
			unsigned char t = static_cast<unsigned char>(s[i + k]);
			ok = (t & 0xC0) == 0x80;
			c = (c << 6) | (t & 0x3F);
		}
		// Only the lead byte is skipped, so decoding resumes at the very next byte and valid text
		// after a broken sequence survives. A trailing E2 82 therefore gives two replacement
		// characters, not one.
		if (!ok) {
			out += u'\uFFFD';
			++i;
			continue;
		}
		i += len;
		// UTF-16 needs a surrogate pair here. For 0x1F600 the remainder is 0xF600, whose upper
		// bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
		if (c >= 0x10000) {
			c -= 0x10000;
			out += char16_t(0xD800 + (c >> 10));
			out += char16_t(0xDC00 + (c & 0x3FF));
		} else {
			out += char16_t(c);
		}
	}
	return out;
}

// the UTF-8 form of a Java string; false after raising (null string)
bool readString(JNIEnv* env, jstring s, std::string& out) {
	if (s == nullptr) {
		jclass npe = env->FindClass("java/lang/NullPointerException");
		if (npe)
			env->ThrowNew(npe, "a null string");
		return false;
	}
	// The length is taken separately because the array from GetStringChars need not be
	// zero-terminated, and a Java string may itself contain NUL.
	jsize n = env->GetStringLength(s);
	const jchar* chars = env->GetStringChars(s, nullptr);
	if (chars == nullptr)
		return false;  // OutOfMemoryError pending
	out = toUtf8(chars, n);
	// The characters must be given back to the VM after each successful GetStringChars; out holds
	// its own converted copy by then.
	env->ReleaseStringChars(s, chars);
	return true;
}

// NewString takes a length and UTF-16 units, so embedded NULs and supplementary characters pass
// through. The answer is a local reference, or null with an exception pending.
jstring newString(JNIEnv* env, const std::string& utf8) {
	std::u16string text = toUtf16(utf8);
	return env->NewString(reinterpret_cast<const jchar*>(text.data()), jsize(text.size()));
}

// raises a new exception of class NAME (a String constructor) with MESSAGE
void raise(JNIEnv* env, const char* name, const std::string& message) {
	// The first exception wins: one already pending says more about the cause, and the JNI calls
	// below are not allowed while it stands.
	if (pending(env))
		return;
	jclass cls = env->FindClass(name);
	if (cls == nullptr)
		return;
	// JNI's ThrowNew would read the message as modified UTF-8. Building the Java string with
	// newString and calling the constructor keeps an IRI in the message intact. If a lookup or
	// allocation fails, the exception it raised stays pending instead of the intended one.
	jmethodID init = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
	jstring text = init ? newString(env, message) : nullptr;
	if (text != nullptr) {
		jobject exc = env->NewObject(cls, init, text);
		if (exc != nullptr) {
			env->Throw(static_cast<jthrowable>(exc));
			env->DeleteLocalRef(exc);
		}
		env->DeleteLocalRef(text);
	}
	env->DeleteLocalRef(cls);
}

// the exception being handled, as a Java exception (call inside a catch block);
// one raised by a Java callback is left pending
void raiseCurrent(JNIEnv* env) {
	if (pending(env))
		return;
	try {
		// Rethrows the exception in flight so that its type can be matched here once for all
		// natives; with no exception being handled this would terminate the process. The first
		// matching handler wins, so the specific types must stay ahead of std::exception.
		throw;
	} catch (const InconsistentKB& e) {
		raise(env, inconsistentException, e.what());
	} catch (const EKerrowTimeout& e) {
		raise(env, timeoutException, e.what());
	} catch (const EKerrowStopped& e) {
		raise(env, cancelledException, e.what());
	} catch (const owl::EntailmentNotSupported& e) {
		raise(env, unsupportedException, e.what());
	} catch (const std::bad_alloc&) {
		raise(env, kerrowException, "Kerrow: out of memory");
	} catch (const std::exception& e) {
		raise(env, kerrowException, e.what());
	} catch (...) {
		raise(env, kerrowException, "Kerrow: unknown failure");
	}
}

// An empty vector gives an array of length zero, not null; null means that an exception is
// pending. Each element's local reference is dropped once stored, so a long answer does not pile
// up references until the native returns.
jobjectArray stringArray(JNIEnv* env, const std::vector<std::string>& items) {
	jclass stringClass = env->FindClass("java/lang/String");
	if (stringClass == nullptr)
		return nullptr;
	jobjectArray array = env->NewObjectArray(jsize(items.size()), stringClass, nullptr);
	env->DeleteLocalRef(stringClass);
	for (size_t i = 0; array != nullptr && i < items.size(); ++i) {
		jstring s = newString(env, items[i]);
		if (s == nullptr)
			return nullptr;
		env->SetObjectArrayElement(array, jsize(i), s);
		env->DeleteLocalRef(s);
	}
	return array;
}

// Builds a String[][] with one inner array per group, in the order of the groups. A failure in an
// inner array abandons the whole result, and the outer reference is released by the VM when the
// native returns.
jobjectArray groupArray(JNIEnv* env, const owl::Groups& groups) {
	jclass arrayClass = env->FindClass("[Ljava/lang/String;");
	if (arrayClass == nullptr)
		return nullptr;
	jobjectArray array = env->NewObjectArray(jsize(groups.size()), arrayClass, nullptr);
	env->DeleteLocalRef(arrayClass);
	for (size_t i = 0; array != nullptr && i < groups.size(); ++i) {
		jobjectArray group = stringArray(env, groups[i]);
		if (group == nullptr)
			return nullptr;
		env->SetObjectArrayElement(array, jsize(i), group);
		env->DeleteLocalRef(group);
	}
	return array;
}

// ---------------------------------------------------------------- progress

// forwards the kernel's progress to the Java object of the running call and
// asks it whether to stop; bound only while a native runs
class SessionMonitor : public TProgressMonitor {
public:
	// Both values are valid only for the running native: a JNIEnv belongs to its thread, and
	// target is a local reference that dies on return. They are borrowed, so unbind must follow
	// before the native ends.
	void bind(JNIEnv* env, jobject target) {
		env_ = env;
		target_ = target;
	}
	void unbind() { env_ = nullptr, target_ = nullptr; }

	// The first argument of progressStarted tells the Java side which phase begins: 0 for
	// classification, 1 for realisation.
	void setClassificationStarted(unsigned n) override { started(0, n); }
	void setRealisationStarted(unsigned n) override { started(1, n); }
	void setCurrentClass(const char*) override { callVoid("progressStep"); }
	void setCurrentIndividual(const char*) override { callVoid("progressStep"); }
	void setFinished() override { callVoid("progressFinished"); }
	bool isCancelled() override {
		// With no call bound there is nobody to ask, so the run goes on.
		if (env_ == nullptr || target_ == nullptr)
			return false;
		if (pending(env_))
			return true;  // a callback failed: stop and let its exception through
		jmethodID id = method("cancelRequested", "()Z");
		// Anything but a clean "no" stops the run: a missing cancelRequested method, an answer of
		// true, or an exception thrown by the callback itself.
		return id == nullptr || env_->CallBooleanMethod(target_, id) == JNI_TRUE || pending(env_);
	}

private:
	JNIEnv* env_ = nullptr;
	jobject target_ = nullptr;

	// an exception a callback throws stays pending: isCancelled then stops the run
	bool usable() const { return env_ != nullptr && target_ != nullptr && !pending(env_); }
	// Looks the method up on the target's actual class, so a subclass may override the callback.
	// Must be entered with no exception pending, which the callers check first.
	jmethodID method(const char* name, const char* signature) {
		jclass cls = env_->GetObjectClass(target_);
		jmethodID id = env_->GetMethodID(cls, name, signature);
		if (pending(env_))
			id = nullptr;  // NoSuchMethodError stays pending
		env_->DeleteLocalRef(cls);
		return id;
	}
	// Does nothing when no call is bound or an earlier callback has failed. An exception thrown in
	// Java is not cleared here, so the next isCancelled sees it.
	void started(int phase, unsigned n) {
		if (!usable())
			return;
		if (jmethodID id = method("progressStarted", "(II)V"))
			env_->CallVoidMethod(target_, id, jint(phase), jint(n));
		(void)pending(env_);
	}
	void callVoid(const char* name) {
		if (!usable())
			return;
		if (jmethodID id = method(name, "()V"))
			env_->CallVoidMethod(target_, id);
		(void)pending(env_);
	}
};

// What the Java side's address points to. The monitor pointer is only a view used to bind and
// unbind, and is valid as long as the session lives.
struct Handle {
	std::unique_ptr<owl::ReasonerSession> session;
	SessionMonitor* monitor = nullptr;  // owned by the session's kernel
};

Handle* handleOf(JNIEnv* env, jlong address) {
	// Zero is the one address that can be recognised as unusable; any other value is taken to be a
	// handle from open that has not been closed.
	if (address == 0) {
		raise(env, kerrowException, "Kerrow: the reasoner has been disposed");
		return nullptr;
	}
	return reinterpret_cast<Handle*>(address);
}

// runs BODY on the session of ADDRESS with the monitor bound to SELF; any
// failure becomes a Java exception and the native answers FAIL
template <class Result, class Body>
Result withSession(JNIEnv* env, jobject self, jlong address, Result fail, Body body) {
	Handle* handle = handleOf(env, address);
	if (handle == nullptr)
		return fail;
	// Unbinds on each way out, whether the body returns or throws, so the monitor never keeps the
	// JNIEnv and object of a finished call.
	struct Binding {
		SessionMonitor* monitor;
		~Binding() { monitor->unbind(); }
	} binding{handle->monitor};
	handle->monitor->bind(env, self);
	try {
		Result result = body(*handle->session);
		// The body may return normally although a Java callback or an array allocation failed. The
		// result is dropped then, and Java sees the pending exception.
		return pending(env) ? fail : result;
	} catch (...) {
		raiseCurrent(env);
		return fail;
	}
}

// The codes must match those the Java side passes. Code 4 and any code not listed select
// DirectSub.
owl::Relation relationOf(jint code) {
	switch (code) {
	case 0: return owl::Relation::Equivalent;
	case 1: return owl::Relation::Super;
	case 2: return owl::Relation::DirectSuper;
	case 3: return owl::Relation::Sub;
	case 5: return owl::Relation::Disjoint;
	default: return owl::Relation::DirectSub;
	}
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_orvale_kerrow_owlapi_NativeSession_open(JNIEnv* env, jobject, jobjectArray documents,
                                                                      jboolean lenient) {
	std::vector<std::string> texts;
	// A null array counts as no documents, while a null element raises a NullPointerException
	// through readString and ends the call with 0.
	jsize n = documents ? env->GetArrayLength(documents) : 0;
	for (jsize i = 0; i < n; ++i) {
		jstring s = static_cast<jstring>(env->GetObjectArrayElement(documents, i));
		std::string text;
		bool ok = readString(env, s, text);
		// Frees the reference on each round, also on failure, so the number of documents is not
		// bounded by the local reference table.
		if (s)
			env->DeleteLocalRef(s);
		if (!ok)
			return 0;
		texts.push_back(std::move(text));
	}
	try {
		// The unique_ptr frees the handle if a later step throws, for instance when the session
		// rejects a document; Java gets an address only once all is built.
		auto handle = std::make_unique<Handle>();
		owl::MappingOptions options;
		options.lenient = lenient == JNI_TRUE;
		handle->session = std::make_unique<owl::ReasonerSession>(texts, options);
		// The monitor is attached after the session is constructed, so the constructor's work is
		// not reported to Java. release hands ownership over to the session's side, and the handle
		// keeps the plain pointer.
		auto monitor = std::make_unique<SessionMonitor>();
		handle->monitor = monitor.get();
		handle->session->setProgressMonitor(monitor.release());
		return reinterpret_cast<jlong>(handle.release());
	} catch (...) {
		raiseCurrent(env);
		return 0;
	}
}

JNIEXPORT void JNICALL Java_orvale_kerrow_owlapi_NativeSession_close(JNIEnv*, jobject, jlong address) {
	// Deleting a null pointer does nothing, so address 0 is accepted. Closing the same non-zero
	// address twice, or during a call on it, is not allowed.
	delete reinterpret_cast<Handle*>(address);
}

JNIEXPORT void JNICALL Java_orvale_kerrow_owlapi_NativeSession_setTimeout(JNIEnv* env, jobject self, jlong h,
                                                                            jlong milliseconds) {
	withSession(env, self, h, 0, [&](owl::ReasonerSession& s) {
		// Zero and negative values both reach the session as 0. The comma expression lets the void
		// call yield the int that withSession expects.
		return s.setTimeout(milliseconds > 0 ? static_cast<unsigned long>(milliseconds) : 0UL), 0;
	});
}

JNIEXPORT void JNICALL Java_orvale_kerrow_owlapi_NativeSession_setThreads(JNIEnv* env, jobject self, jlong h,
                                                                            jint threads) {
	// Checked before the cast, since -1 would turn into a huge unsigned count.
	if (threads < 0) {
		raise(env, kerrowException, "Kerrow: the number of threads cannot be negative (0 uses every core)");
		return;
	}
	withSession(env, self, h, 0, [&](owl::ReasonerSession& s) { return s.setThreads(unsigned(threads)), 0; });
}

// the one native called without the bridge's lock: it runs on another thread
// while a call holds the lock, and only raises the kernels' cancel flags
JNIEXPORT void JNICALL Java_orvale_kerrow_owlapi_NativeSession_cancel(JNIEnv*, jobject, jlong h) {
	// Goes round withSession on purpose: binding would overwrite the JNIEnv and object of the call
	// that is running on the other thread. The handle must stay open until this returns.
	if (h != 0)
		reinterpret_cast<Handle*>(h)->session->cancel();
}

JNIEXPORT jint JNICALL Java_orvale_kerrow_owlapi_NativeSession_skippedAxioms(JNIEnv* env, jobject self, jlong h) {
	// 0 is also the answer on failure, so Java can tell the two apart only by the exception.
	return withSession(env, self, h, jint(0), [](owl::ReasonerSession& s) { return jint(s.report().skipped); });
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_owlapi_NativeSession_isConsistent(JNIEnv* env, jobject self, jlong h) {
	return withSession(env, self, h, jboolean(JNI_FALSE),
	                   [](owl::ReasonerSession& s) { return jboolean(s.isConsistent() ? JNI_TRUE : JNI_FALSE); });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_owlapi_NativeSession_classify(JNIEnv* env, jobject self, jlong h) {
	withSession(env, self, h, 0, [](owl::ReasonerSession& s) { return s.classify(), 0; });
}

JNIEXPORT void JNICALL Java_orvale_kerrow_owlapi_NativeSession_realise(JNIEnv* env, jobject self, jlong h) {
	withSession(env, self, h, 0, [](owl::ReasonerSession& s) { return s.realise(), 0; });
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_owlapi_NativeSession_isSatisfiable(JNIEnv* env, jobject self, jlong h,
                                                                                  jstring query) {
	// The string is converted before the address is looked at, so a null query raises a
	// NullPointerException even on a disposed reasoner.
	std::string q;
	if (!readString(env, query, q))
		return JNI_FALSE;
	return withSession(env, self, h, jboolean(JNI_FALSE), [&](owl::ReasonerSession& s) {
		return jboolean(s.isSatisfiable(q) ? JNI_TRUE : JNI_FALSE);
	});
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_owlapi_NativeSession_classes(JNIEnv* env, jobject self, jlong h,
                                                                                jstring query, jint relation) {
	std::string q;
	if (!readString(env, query, q))
		return nullptr;
	return withSession(env, self, h, jobjectArray(nullptr), [&](owl::ReasonerSession& s) {
		// The array is built inside the body, so a C++ failure while converting the groups, such
		// as running out of memory, is mapped like one in the reasoner.
		return groupArray(env, s.classes(q, relationOf(relation)));
	});
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_owlapi_NativeSession_instances(JNIEnv* env, jobject self, jlong h,
                                                                                  jstring query, jboolean direct) {
	std::string q;
	if (!readString(env, query, q))
		return nullptr;
	return withSession(env, self, h, jobjectArray(nullptr), [&](owl::ReasonerSession& s) {
		return stringArray(env, s.instances(q, direct == JNI_TRUE));
	});
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_owlapi_NativeSession_types(JNIEnv* env, jobject self, jlong h,
                                                                              jstring individual, jboolean direct) {
	std::string a;
	if (!readString(env, individual, a))
		return nullptr;
	return withSession(env, self, h, jobjectArray(nullptr), [&](owl::ReasonerSession& s) {
		return groupArray(env, s.types(a, direct == JNI_TRUE));
	});
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_owlapi_NativeSession_isInstance(JNIEnv* env, jobject self, jlong h,
                                                                               jstring individual, jstring query) {
	std::string a, q;
	// The short circuit matters: after the first string fails an exception is pending, and the
	// second must not be read.
	if (!readString(env, individual, a) || !readString(env, query, q))
		return JNI_FALSE;
	return withSession(env, self, h, jboolean(JNI_FALSE), [&](owl::ReasonerSession& s) {
		return jboolean(s.isInstance(a, q) ? JNI_TRUE : JNI_FALSE);
	});
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_owlapi_NativeSession_sameIndividuals(JNIEnv* env, jobject self,
                                                                                        jlong h, jstring individual) {
	std::string a;
	if (!readString(env, individual, a))
		return nullptr;
	return withSession(env, self, h, jobjectArray(nullptr),
	                   [&](owl::ReasonerSession& s) { return stringArray(env, s.sameIndividuals(a)); });
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_owlapi_NativeSession_objectProperties(JNIEnv* env, jobject self,
                                                                                         jlong h, jstring query,
                                                                                         jint relation) {
	std::string q;
	if (!readString(env, query, q))
		return nullptr;
	return withSession(env, self, h, jobjectArray(nullptr), [&](owl::ReasonerSession& s) {
		return groupArray(env, s.objectProperties(q, relationOf(relation)));
	});
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_owlapi_NativeSession_dataProperties(JNIEnv* env, jobject self,
                                                                                       jlong h, jstring iri,
                                                                                       jint relation) {
	std::string p;
	if (!readString(env, iri, p))
		return nullptr;
	return withSession(env, self, h, jobjectArray(nullptr), [&](owl::ReasonerSession& s) {
		return groupArray(env, s.dataProperties(p, relationOf(relation)));
	});
}

JNIEXPORT jobjectArray JNICALL Java_orvale_kerrow_owlapi_NativeSession_dataValues(JNIEnv* env, jobject self,
                                                                                   jlong h, jstring individual,
                                                                                   jstring property) {
	std::string a, p;
	if (!readString(env, individual, a) || !readString(env, property, p))
		return nullptr;
	return withSession(env, self, h, jobjectArray(nullptr),
	                   [&](owl::ReasonerSession& s) { return groupArray(env, s.dataValues(a, p)); });
}

JNIEXPORT jboolean JNICALL Java_orvale_kerrow_owlapi_NativeSession_entails(JNIEnv* env, jobject self, jlong h,
                                                                            jstring conclusion, jboolean onKernel) {
	std::string c;
	if (!readString(env, conclusion, c))
		return JNI_FALSE;
	return withSession(env, self, h, jboolean(JNI_FALSE),
	                   [&](owl::ReasonerSession& s) {
		// A conclusion the session cannot decide may surface as EntailmentNotSupported, which
		// reaches Java as UnsupportedOperationException and not as a plain false.
		return jboolean(s.entails(c, onKernel == JNI_TRUE) ? JNI_TRUE : JNI_FALSE);
	});
}

}  // extern "C"
