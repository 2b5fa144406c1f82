package orvale.kerrow.owlapi;

import orvale.kerrow.Kerrow;

/**
 * One native reasoning session: the functional-syntax documents of an
 * imports closure read and told to a kernel by the library's OWL mapping.
 * Every call runs under the session's own monitor: one call at a time per
 * session, while sessions reason at once on their own threads. While a call
 * reasons, the kernel reports its progress to {@link Listener} and asks it
 * whether to stop.
 */
final class NativeSession implements AutoCloseable {
    static {
        Kerrow.ensureLoaded();	// the natives live in the bridge's library
    }

    /** what the kernel reports while it classifies or realises */
    interface Listener {
        void started(boolean realising, int total);

        void step();

        void finished();

        /** true when the running call must stop */
        boolean cancelRequested();
    }

    /** relation codes of the hierarchy natives */
    static final int EQUIVALENT = 0, SUPER = 1, DIRECT_SUPER = 2, SUB = 3, DIRECT_SUB = 4, DISJOINT = 5;

    static int superRelation(boolean direct) {
        return direct ? DIRECT_SUPER : SUPER;
    }

    static int subRelation(boolean direct) {
        return direct ? DIRECT_SUB : SUB;
    }

    private long handle;
    private final Listener listener;
    /** held while the handle is closed, so cancel() never reaches a freed session */
    private final Object cancelLock = new Object();

    NativeSession(String[] documents, boolean lenient, Listener listener) {
        this.listener = listener;
        synchronized (this) {
            handle = open(documents, lenient);
        }
    }

    @Override
    public void close() {
        synchronized (this) {
            synchronized (cancelLock) {
                if (handle != 0) {
                    close(handle);
                    handle = 0;
                }
            }
        }
    }

    /** milliseconds each reasoning call of the kernel may take; 0 for no limit */
    void setTimeout(long milliseconds) {
        synchronized (this) {
            setTimeout(handle, milliseconds);
        }
    }

    /** threads for classification and realisation; 0 for every core */
    void setThreads(int threads) {
        synchronized (this) {
            setThreads(handle, threads);
        }
    }

    /** stops the call running on another thread; takes not the session's monitor */
    void cancel() {
        synchronized (cancelLock) {
            if (handle != 0) {
                cancel(handle);
            }
        }
    }

    int skippedAxioms() {
        synchronized (this) {
            return skippedAxioms(handle);
        }
    }

    boolean isConsistent() {
        synchronized (this) {
            return isConsistent(handle);
        }
    }

    void classify() {
        synchronized (this) {
            classify(handle);
        }
    }

    void realise() {
        synchronized (this) {
            realise(handle);
        }
    }

    boolean isSatisfiable(String classQuery) {
        synchronized (this) {
            return isSatisfiable(handle, classQuery);
        }
    }

    String[][] classes(String classQuery, int relation) {
        synchronized (this) {
            return classes(handle, classQuery, relation);
        }
    }

    String[] instances(String classQuery, boolean direct) {
        synchronized (this) {
            return instances(handle, classQuery, direct);
        }
    }

    String[][] types(String individual, boolean direct) {
        synchronized (this) {
            return types(handle, individual, direct);
        }
    }

    boolean isInstance(String individual, String classQuery) {
        synchronized (this) {
            return isInstance(handle, individual, classQuery);
        }
    }

    String[] sameIndividuals(String individual) {
        synchronized (this) {
            return sameIndividuals(handle, individual);
        }
    }

    String[][] objectProperties(String propertyQuery, int relation) {
        synchronized (this) {
            return objectProperties(handle, propertyQuery, relation);
        }
    }

    String[][] dataProperties(String iri, int relation) {
        synchronized (this) {
            return dataProperties(handle, iri, relation);
        }
    }

    /** the entailed values among the ontologies' literals, each {lexical form, datatype IRI, language} */
    String[][] dataValues(String individual, String property) {
        synchronized (this) {
            return dataValues(handle, individual, property);
        }
    }

    /** ON_KERNEL: class axioms may be asked of this kernel (they name only its entities) */
    boolean entails(String conclusion, boolean onKernel) {
        synchronized (this) {
            return entails(handle, conclusion, onKernel);
        }
    }

    // called by the native side during reasoning, on the calling thread
    private void progressStarted(int phase, int total) {
        listener.started(phase == 1, total);
    }

    private void progressStep() {
        listener.step();
    }

    private void progressFinished() {
        listener.finished();
    }

    private boolean cancelRequested() {
        return listener.cancelRequested();
    }

    private native long open(String[] documents, boolean lenient);

    private native void close(long h);

    private native void setTimeout(long h, long milliseconds);

    private native void setThreads(long h, int threads);

    private native void cancel(long h);

    private native int skippedAxioms(long h);

    private native boolean isConsistent(long h);

    private native void classify(long h);

    private native void realise(long h);

    private native boolean isSatisfiable(long h, String query);

    private native String[][] classes(long h, String query, int relation);

    private native String[] instances(long h, String query, boolean direct);

    private native String[][] types(long h, String individual, boolean direct);

    private native boolean isInstance(long h, String individual, String query);

    private native String[] sameIndividuals(long h, String individual);

    private native String[][] objectProperties(long h, String query, int relation);

    private native String[][] dataProperties(long h, String iri, int relation);

    private native String[][] dataValues(long h, String individual, String property);

    private native boolean entails(long h, String conclusion, boolean onKernel);
}
