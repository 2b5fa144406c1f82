// A progress monitor that forwards classification progress to a Java object
// and asks it whether the user has cancelled.
#ifndef KERROW_JNIPROGRESSMONITOR_H
#define KERROW_JNIPROGRESSMONITOR_H

#include <jni.h>

#include "tProgressMonitor.h"

class JNIProgressMonitor : public TProgressMonitor
{
	/// the virtual machine: a JNIEnv is valid only on its own thread, so each
	/// callback asks the machine for the environment of the current thread
	JavaVM* vm = nullptr;
	/// global reference to the Java monitor object
	jobject javaMonitor = nullptr;
	jmethodID startedId = nullptr;
	jmethodID currentClassId = nullptr;
	jmethodID finishedId = nullptr;
	jmethodID cancelledId = nullptr;

	/// the environment of the calling thread, or null when the callback must
	/// not reach Java (a thread unknown to the machine, or a Java exception
	/// thrown by an earlier callback still pending)
	JNIEnv* callbackEnv() const;

public:
	/// looks the four methods up; on failure a KerrowException is pending and
	/// ok() is false
	JNIProgressMonitor(JNIEnv* env, jobject monitor);
	~JNIProgressMonitor() override;
	JNIProgressMonitor(const JNIProgressMonitor&) = delete;
	JNIProgressMonitor& operator=(const JNIProgressMonitor&) = delete;

	bool ok() const { return cancelledId != nullptr; }

	void setClassificationStarted(unsigned n) override;
	void setCurrentClassName(const std::string& name) override;
	void setFinished() override;
	bool isCancelled() override;
};

#endif
