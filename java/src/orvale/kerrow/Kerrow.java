package orvale.kerrow;

import java.io.File;

/**
 * A Kerrow reasoner: one native knowledge base, built by telling axioms and
 * queried with asks.
 *
 * <p>Expressions are built step by step; each call answers a new pointer
 * object that stays valid until {@link #clearKernel()} or {@link #close()}.
 * N-ary axioms and expressions use an argument list: {@link #initArgList()},
 * one {@link #addArg} per member, {@link #closeArgList()}, then the call that
 * uses the list.
 *
 * <p>Threads: every native call of a Kerrow object runs under the monitor of
 * that object (the library takes it itself), so one reasoner answers one
 * call at a time, while different Kerrow objects reason at once on their own
 * threads. A thread that builds an argument list on a reasoner another thread
 * also uses should hold the reasoner's monitor for the whole sequence:
 * {@code synchronized (reasoner) { ... }}, or use the one-step forms such as
 * {@link #getConceptAnd(ClassPointer...)}, which do that.
 *
 * <p>Loading: the library is found by {@code System.loadLibrary("kerrow")}
 * (so on {@code java.library.path}), or from the file named by the system
 * property {@code kerrow.library}.
 */
public final class Kerrow implements AutoCloseable {
    /** address of the native kernel; 0 when there is none */
    private long KernelId;

    static {
        loadLibrary();
    }

    private static void loadLibrary() {
        String path = System.getProperty("kerrow.library");
        try {
            if (path != null && !path.isEmpty()) {
                System.load(new File(path).getAbsolutePath());
            } else {
                System.loadLibrary("kerrow");
            }
        } catch (UnsatisfiedLinkError e) {
            String tried = path != null && !path.isEmpty()
                ? "the file " + new File(path).getAbsolutePath() + " (system property kerrow.library)"
                : "library 'kerrow' (" + System.mapLibraryName("kerrow") + ") on java.library.path="
                    + System.getProperty("java.library.path")
                    + "; set -Djava.library.path=DIR or -Dkerrow.library=/path/to/libkerrow.so";
            UnsatisfiedLinkError error = new UnsatisfiedLinkError(
                "Kerrow: cannot load the native library: tried " + tried + ": " + e.getMessage());
            error.initCause(e);
            throw error;
        }
    }

    /** loads the native library if nothing has loaded it yet (it throws as loading does) */
    public static void ensureLoaded() {
        // the class initialiser has run by the time this body does
    }

    /** a reasoner with a new, empty knowledge base */
    public Kerrow() {
        initKernel();
    }

    /** a reasoner object without a kernel (every call then fails) */
    Kerrow(boolean withKernel) {
        if (withKernel) {
            initKernel();
        }
    }

    /**
     * The monitor of the Kerrow class, which every native call held while the
     * library kept process-wide state. Natives no longer take it: they hold
     * the monitor of their own Kerrow object. Code that synchronises on it
     * still excludes other code that does, and nothing else.
     *
     * @deprecated synchronise on the reasoner itself to group calls on it
     */
    @Deprecated
    public static Object lock() {
        return Kerrow.class;
    }

    /** true while the object has a kernel */
    public boolean hasKernel() {
        synchronized (this) {
            return KernelId != 0;
        }
    }

    /** deletes the kernel, if there still is one */
    @Override
    public void close() {
        synchronized (this) {
            // an interrupt from another thread must not reach a deleted kernel
            synchronized (interruptLock) {
                if (KernelId != 0) {
                    deleteKernel();
                }
            }
        }
    }

    /** held by interrupt() and close() only: never while reasoning runs */
    private final Object interruptLock = new Object();

    // ---- time-outs and interruption

    /**
     * Milliseconds each reasoning call (consistency, classification,
     * realisation, a satisfiability or subsumption question) may take; 0 for
     * no limit (the default). A call past it throws
     * {@link KerrowTimeoutException}; the reasoner stays usable.
     */
    public native void setTimeout(long milliseconds);

    /** the time-out in milliseconds; 0 for none */
    public native long getTimeout();

    // ---- threads

    /**
     * How many threads classification and realisation use: 1 (the default)
     * runs them on the calling thread alone, 0 uses every core, N uses N
     * threads. The taxonomy is the same for every number, and progress
     * monitor callbacks come on the calling thread. A negative number throws
     * {@link KerrowException} and leaves the setting as it was.
     */
    public native void setThreads(int threads);

    /** the number of threads set; 0 for every core */
    public native int getThreads();

    /**
     * Stops the reasoning call running on this reasoner: it throws
     * {@link KerrowInterruptedException} within a few milliseconds, and the
     * reasoner stays usable. Call it from another thread (it does not wait
     * for the monitor the running call holds); with no call running it does
     * nothing, also after {@link #close()}.
     */
    public void interrupt() {
        synchronized (interruptLock) {
            interruptKernel();
        }
    }

    private native void interruptKernel();

    // ---- argument lists in one step, safe when threads share this reasoner

    /** MEMBERS as one argument list, then CALL on it, with no other thread in between */
    private <T> T withArgList(KerrowPointer[] members, java.util.function.Supplier<T> call) {
        synchronized (this) {
            initArgList();
            for (KerrowPointer m : members) {
                addArg(m);
            }
            closeArgList();
            return call.get();
        }
    }

    private void tellArgList(KerrowPointer[] members, Runnable tell) {
        withArgList(members, () -> {
            tell.run();
            return null;
        });
    }

    /** the conjunction of MEMBERS */
    public ClassPointer getConceptAnd(ClassPointer... members) {
        return withArgList(members, this::getConceptAnd);
    }

    /** the disjunction of MEMBERS */
    public ClassPointer getConceptOr(ClassPointer... members) {
        return withArgList(members, this::getConceptOr);
    }

    /** the class of exactly MEMBERS */
    public ClassPointer getOneOf(IndividualPointer... members) {
        return withArgList(members, this::getOneOf);
    }

    /** the chain of MEMBERS, first to last */
    public ObjectPropertyPointer getPropertyComposition(ObjectPropertyPointer... members) {
        return withArgList(members, this::getPropertyComposition);
    }

    public void tellEquivalentClass(ClassPointer... members) {
        tellArgList(members, () -> tellEquivalentClass());
    }

    public void tellDisjointClasses(ClassPointer... members) {
        tellArgList(members, () -> tellDisjointClasses());
    }

    public void tellEquivalentObjectProperties(ObjectPropertyPointer... members) {
        tellArgList(members, () -> tellEquivalentObjectProperties());
    }

    public void tellDisjointObjectProperties(ObjectPropertyPointer... members) {
        tellArgList(members, () -> tellDisjointObjectProperties());
    }

    public void tellSameIndividuals(IndividualPointer... members) {
        tellArgList(members, () -> tellSameIndividuals());
    }

    public void tellDifferentIndividuals(IndividualPointer... members) {
        tellArgList(members, () -> tellDifferentIndividuals());
    }

    // ---- life cycle

    public native void initKernel();
    public native void deleteKernel();
    public native void clearKernel();

    // ---- entities

    public native ClassPointer getNamedClass(String name);
    public native IndividualPointer getIndividual(String name);
    public native ObjectPropertyPointer getObjectProperty(String name);
    public native DataPropertyPointer getDataProperty(String name);

    /** the name P's class, individual or property was made with; null for anything unnamed (the top and bottom classes included) */
    public native String getName(EntityPointer p);

    public native ClassPointer getThing();
    public native ClassPointer getNothing();
    public native DataTypePointer getDataTop();

    // ---- class expressions

    /** the conjunction of the current argument list */
    public native ClassPointer getConceptAnd();
    /** the disjunction of the current argument list */
    public native ClassPointer getConceptOr();
    /** the enumeration of the individuals of the current argument list */
    public native ClassPointer getOneOf();
    public native ClassPointer getConceptNot(ClassPointer c);
    public native ClassPointer getObjectSome(ObjectPropertyPointer r, ClassPointer c);
    public native ClassPointer getObjectAll(ObjectPropertyPointer r, ClassPointer c);
    public native ClassPointer getObjectValue(ObjectPropertyPointer r, IndividualPointer i);
    public native ClassPointer getObjectAtLeast(int n, ObjectPropertyPointer r, ClassPointer c);
    public native ClassPointer getObjectAtMost(int n, ObjectPropertyPointer r, ClassPointer c);
    public native ClassPointer getObjectExact(int n, ObjectPropertyPointer r, ClassPointer c);
    public native ClassPointer getSelf(ObjectPropertyPointer r);
    public native ClassPointer getDataSome(DataPropertyPointer a, DataTypePointer d);
    public native ClassPointer getDataAll(DataPropertyPointer a, DataTypePointer d);
    public native ClassPointer getDataValue(DataPropertyPointer a, DataValuePointer v);
    public native ClassPointer getDataAtLeast(int n, DataPropertyPointer a, DataTypePointer d);
    public native ClassPointer getDataAtMost(int n, DataPropertyPointer a, DataTypePointer d);
    public native ClassPointer getDataExact(int n, DataPropertyPointer a, DataTypePointer d);

    // ---- property expressions

    public native ObjectPropertyPointer getInverseProperty(ObjectPropertyPointer r);
    /** the chain of the properties of the current argument list */
    public native ObjectPropertyPointer getPropertyComposition();

    // ---- data ranges and values

    /** one of the XML Schema / RDF Schema datatype IRIs the reasoner knows */
    public native DataTypePointer getBuiltInDataType(String iri);
    public native DataValuePointer getDataValue(String text, DataTypePointer type);
    public native DataTypeExpressionPointer getDataSubType(String name, DataTypePointer type);
    public native DataTypeExpressionPointer getRestrictedDataType(DataTypePointer type, DataTypeFacet facet);
    public native DataTypeFacet getMinInclusiveFacet(DataValuePointer v);
    public native DataTypeFacet getMaxInclusiveFacet(DataValuePointer v);
    public native DataTypeFacet getMinExclusiveFacet(DataValuePointer v);
    public native DataTypeFacet getMaxExclusiveFacet(DataValuePointer v);

    // ---- further data ranges and facets

    /** the data values of the current argument list, as one data range */
    public native DataTypeExpressionPointer getDataEnumeration();
    /** every literal not in D */
    public native DataTypeExpressionPointer getNot(DataTypePointer d);
    /** exactly the value V */
    public native DataTypeFacet getEnumeration(DataValuePointer v);
    /** the facets of the datatype map by name, with the value V (a count, or a pattern string) */
    public native DataTypeFacet getTotalDigitsFacet(DataValuePointer v);
    public native DataTypeFacet getFractionDigitsFacet(DataValuePointer v);
    public native DataTypeFacet getLength(DataValuePointer v);
    public native DataTypeFacet getMinLength(DataValuePointer v);
    public native DataTypeFacet getMaxLength(DataValuePointer v);
    public native DataTypeFacet getPattern(DataValuePointer v);

    // ---- domains, ranges and characteristics of properties

    /** the classes above "has an R", one group per taxonomy vertex, its equivalents first, Thing last */
    public native ClassPointer[][] askObjectPropertDomain(ObjectPropertyPointer r);
    /** the classes above "is reached by an R", as for the domain */
    public native ClassPointer[][] askObjectPropertyRange(ObjectPropertyPointer r);
    public native ClassPointer[][] askDataPropertyDomain(DataPropertyPointer a);
    /** one group per datatype holding every value of A (integers, strings, reals), then the top data range */
    public native DataTypePointer[][] askDataPropertyRange(DataPropertyPointer a);
    /**
     * Characteristics, decided by the reasoner in full: symmetry, transitivity, reflexivity and
     * irreflexivity of a simple property by a satisfiability test each; asymmetry, and
     * irreflexivity of a property with chains or transitive parts, where no cheaper test settles
     * them, on a second knowledge base told everything again with fresh individuals
     * (x R y and y R x, or x R x), for which the reasoner keeps a copy of every tell. Reflexivity
     * of a property with chains or transitive parts holds only where told.
     */
    public native boolean isObjectPropertySymmetric(ObjectPropertyPointer r);
    public native boolean isObjectPropertyAntiSymmetric(ObjectPropertyPointer r);
    public native boolean isObjectPropertyTransitive(ObjectPropertyPointer r);
    public native boolean isObjectPropertyReflexive(ObjectPropertyPointer r);
    public native boolean isObjectPropertyIrreflexive(ObjectPropertyPointer r);
    /** I and J are the same individual in every model */
    public native boolean isSameAs(IndividualPointer i, IndividualPointer j);

    // ---- argument lists

    public native void initArgList();
    public native void addArg(KerrowPointer x);
    public native void closeArgList();

    // ---- tells

    public native void tellEquivalentClass();
    public native void tellDisjointClasses();
    public native void tellEquivalentObjectProperties();
    public native void tellDisjointObjectProperties();
    public native void tellSameIndividuals();
    public native void tellDifferentIndividuals();

    public native void tellSubClassOf(ClassPointer c, ClassPointer d);

    public native void tellSubObjectProperties(ObjectPropertyPointer r, ObjectPropertyPointer s);
    public native void tellInverseProperties(ObjectPropertyPointer r, ObjectPropertyPointer s);
    public native void tellObjectPropertyDomain(ObjectPropertyPointer r, ClassPointer c);
    public native void tellObjectPropertyRange(ObjectPropertyPointer r, ClassPointer c);
    public native void tellFunctionalObjectProperty(ObjectPropertyPointer r);
    public native void tellInverseFunctionalObjectProperty(ObjectPropertyPointer r);
    public native void tellSymmetricObjectProperty(ObjectPropertyPointer r);
    public native void tellAntiSymmetricObjectProperty(ObjectPropertyPointer r);
    public native void tellReflexiveObjectProperty(ObjectPropertyPointer r);
    public native void tellIrreflexiveObjectProperty(ObjectPropertyPointer r);
    public native void tellTransitiveObjectProperty(ObjectPropertyPointer r);

    public native void tellDataPropertyDomain(DataPropertyPointer a, ClassPointer c);
    public native void tellDataPropertyRange(DataPropertyPointer a, DataTypePointer d);
    public native void tellSubDataProperties(DataPropertyPointer a, DataPropertyPointer b);
    public native void tellEquivalentDataProperties(DataPropertyPointer a, DataPropertyPointer b);
    public native void tellDisjointDataProperties(DataPropertyPointer a, DataPropertyPointer b);
    public native void tellFunctionalDataProperty(DataPropertyPointer a);

    public native void tellIndividualType(IndividualPointer i, ClassPointer c);
    public native void tellRelatedIndividuals(IndividualPointer i, ObjectPropertyPointer r, IndividualPointer j);
    public native void tellNotRelatedIndividuals(IndividualPointer i, ObjectPropertyPointer r, IndividualPointer j);
    public native void tellRelatedIndividualValue(IndividualPointer i, DataPropertyPointer a, DataValuePointer v);
    public native void tellNotRelatedIndividualValue(IndividualPointer i, DataPropertyPointer a, DataValuePointer v);

    /** named instances of C that share a named filler of every object property and a value of every data property are one */
    public native void tellHasKey(ClassPointer c, ObjectPropertyPointer[] objectProperties, DataPropertyPointer[] dataProperties);

    // ---- asks

    public native boolean isKBConsistent();
    public native void classify();
    public native void realise();

    public native boolean isClassSatisfiable(ClassPointer c);
    public native boolean isClassSubsumedBy(ClassPointer c, ClassPointer d);
    public native boolean isClassEquivalentTo(ClassPointer c, ClassPointer d);
    public native boolean isClassDisjointWith(ClassPointer c, ClassPointer d);
    public native boolean isInstanceOf(IndividualPointer i, ClassPointer c);
    public native boolean isObjectPropertyFunctional(ObjectPropertyPointer r);
    public native boolean isObjectPropertyInverseFunctional(ObjectPropertyPointer r);
    public native boolean isDataPropertyFunctional(DataPropertyPointer a);

    /** one group of equivalent classes per vertex below C (direct: nearest only) */
    public native ClassPointer[][] askSubClasses(ClassPointer c, boolean direct);
    public native ClassPointer[][] askSuperClasses(ClassPointer c, boolean direct);
    public native ClassPointer[] askEquivalentClasses(ClassPointer c);
    public native ClassPointer[][] askIndividualTypes(IndividualPointer i, boolean direct);
    public native IndividualPointer[] askInstances(ClassPointer c);
    public native IndividualPointer[] askSameAs(IndividualPointer i);
    public native ObjectPropertyPointer[][] askSuperObjectProperties(ObjectPropertyPointer r, boolean direct);
    public native ObjectPropertyPointer[][] askSubObjectProperties(ObjectPropertyPointer r, boolean direct);
    public native ObjectPropertyPointer[] askEquivalentObjectProperties(ObjectPropertyPointer r);
    public native DataPropertyPointer[][] askSuperDataProperties(DataPropertyPointer a, boolean direct);
    public native DataPropertyPointer[][] askSubDataProperties(DataPropertyPointer a, boolean direct);
    public native DataPropertyPointer[] askEquivalentDataProperties(DataPropertyPointer a);

    // ---- progress

    /** installs MONITOR for the next classifications (replacing the previous one) */
    public native void setProgressMonitor(ProgressMonitor monitor);
}
