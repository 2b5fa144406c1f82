package orvale.kerrow.owlapi;

import java.util.ArrayList;
import java.util.Collections;
import java.util.EnumSet;
import java.util.HashSet;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.function.Supplier;
import java.util.stream.Collectors;

import org.semanticweb.owlapi.model.AxiomType;
import org.semanticweb.owlapi.model.IRI;
import org.semanticweb.owlapi.model.OWLAxiom;
import org.semanticweb.owlapi.model.OWLClass;
import org.semanticweb.owlapi.model.OWLClassExpression;
import org.semanticweb.owlapi.model.OWLDataFactory;
import org.semanticweb.owlapi.model.OWLDataHasValue;
import org.semanticweb.owlapi.model.OWLDataOneOf;
import org.semanticweb.owlapi.model.OWLDataProperty;
import org.semanticweb.owlapi.model.OWLDataPropertyAssertionAxiom;
import org.semanticweb.owlapi.model.OWLDataPropertyExpression;
import org.semanticweb.owlapi.model.OWLEntity;
import org.semanticweb.owlapi.model.OWLLiteral;
import org.semanticweb.owlapi.model.OWLNamedIndividual;
import org.semanticweb.owlapi.model.OWLObject;
import org.semanticweb.owlapi.model.OWLObjectProperty;
import org.semanticweb.owlapi.model.OWLObjectPropertyExpression;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.model.OWLOntologyChange;
import org.semanticweb.owlapi.model.OWLOntologyChangeListener;
import org.semanticweb.owlapi.model.parameters.Imports;
import org.semanticweb.owlapi.reasoner.BufferingMode;
import org.semanticweb.owlapi.reasoner.FreshEntitiesException;
import org.semanticweb.owlapi.reasoner.FreshEntityPolicy;
import org.semanticweb.owlapi.reasoner.IndividualNodeSetPolicy;
import org.semanticweb.owlapi.reasoner.InferenceType;
import org.semanticweb.owlapi.reasoner.Node;
import org.semanticweb.owlapi.reasoner.NodeSet;
import org.semanticweb.owlapi.reasoner.OWLReasoner;
import org.semanticweb.owlapi.reasoner.OWLReasonerConfiguration;
import org.semanticweb.owlapi.reasoner.ReasonerInternalException;
import org.semanticweb.owlapi.reasoner.ReasonerInterruptedException;
import org.semanticweb.owlapi.reasoner.ReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.TimeOutException;
import org.semanticweb.owlapi.reasoner.UnsupportedEntailmentTypeException;
import org.semanticweb.owlapi.reasoner.impl.OWLClassNode;
import org.semanticweb.owlapi.reasoner.impl.OWLClassNodeSet;
import org.semanticweb.owlapi.reasoner.impl.OWLDataPropertyNode;
import org.semanticweb.owlapi.reasoner.impl.OWLDataPropertyNodeSet;
import org.semanticweb.owlapi.reasoner.impl.OWLNamedIndividualNode;
import org.semanticweb.owlapi.reasoner.impl.OWLNamedIndividualNodeSet;
import org.semanticweb.owlapi.reasoner.impl.OWLObjectPropertyNode;
import org.semanticweb.owlapi.reasoner.impl.OWLObjectPropertyNodeSet;
import org.semanticweb.owlapi.util.Version;

import orvale.kerrow.KerrowException;

/**
 * An OWL API reasoner backed by Kerrow. The imports closure of the root
 * ontology is written in functional syntax and read by the library's own OWL
 * front end, so this reasoner and {@code kerrow-owl} answer from one mapping.
 *
 * <p>Changes: a non-buffering reasoner rebuilds its kernel from the ontology
 * at the first question after a change; a buffering one keeps answering from
 * the ontology as it was until {@link #flush()}.
 *
 * <p>Class and individual questions are answered from the classified and
 * realised kernel, and so are entailments of class axioms and class
 * assertions. Property hierarchies and disjoint properties are the entailed
 * ones: the kernel answers what the told hierarchy and the properties'
 * domains settle, and the rest goes to the entailment reductions, one kernel
 * per test, as do the other entailments (which suits small ontologies).
 */
public final class KerrowReasoner implements OWLReasoner {
    private static final Version VERSION = new Version(0, 1, 0, 0);
    private static final Set<InferenceType> PRECOMPUTABLE = Collections.unmodifiableSet(EnumSet.of(
        InferenceType.CLASS_HIERARCHY, InferenceType.CLASS_ASSERTIONS, InferenceType.OBJECT_PROPERTY_HIERARCHY,
        InferenceType.DATA_PROPERTY_HIERARCHY, InferenceType.SAME_INDIVIDUAL));
    private static final Set<AxiomType<?>> ENTAILMENT_TYPES = Collections.unmodifiableSet(new HashSet<>(List.of(
        AxiomType.SUBCLASS_OF, AxiomType.EQUIVALENT_CLASSES, AxiomType.DISJOINT_CLASSES, AxiomType.DISJOINT_UNION,
        AxiomType.SUB_OBJECT_PROPERTY, AxiomType.SUB_PROPERTY_CHAIN_OF, AxiomType.EQUIVALENT_OBJECT_PROPERTIES,
        AxiomType.DISJOINT_OBJECT_PROPERTIES, AxiomType.INVERSE_OBJECT_PROPERTIES, AxiomType.OBJECT_PROPERTY_DOMAIN,
        AxiomType.OBJECT_PROPERTY_RANGE, AxiomType.FUNCTIONAL_OBJECT_PROPERTY,
        AxiomType.INVERSE_FUNCTIONAL_OBJECT_PROPERTY, AxiomType.REFLEXIVE_OBJECT_PROPERTY,
        AxiomType.IRREFLEXIVE_OBJECT_PROPERTY, AxiomType.SYMMETRIC_OBJECT_PROPERTY,
        AxiomType.ASYMMETRIC_OBJECT_PROPERTY, AxiomType.TRANSITIVE_OBJECT_PROPERTY, AxiomType.DATA_PROPERTY_DOMAIN,
        AxiomType.DATA_PROPERTY_RANGE, AxiomType.FUNCTIONAL_DATA_PROPERTY, AxiomType.SUB_DATA_PROPERTY,
        AxiomType.EQUIVALENT_DATA_PROPERTIES, AxiomType.DISJOINT_DATA_PROPERTIES, AxiomType.CLASS_ASSERTION,
        AxiomType.OBJECT_PROPERTY_ASSERTION, AxiomType.NEGATIVE_OBJECT_PROPERTY_ASSERTION,
        AxiomType.DATA_PROPERTY_ASSERTION, AxiomType.NEGATIVE_DATA_PROPERTY_ASSERTION, AxiomType.SAME_INDIVIDUAL,
        AxiomType.DIFFERENT_INDIVIDUALS, AxiomType.HAS_KEY, AxiomType.DECLARATION, AxiomType.ANNOTATION_ASSERTION,
        AxiomType.SUB_ANNOTATION_PROPERTY_OF, AxiomType.ANNOTATION_PROPERTY_DOMAIN,
        AxiomType.ANNOTATION_PROPERTY_RANGE)));

    private final OWLOntology root;
    private final OWLReasonerConfiguration configuration;
    private final BufferingMode bufferingMode;
    private final boolean lenient;
    /** threads for classification and realisation; 0 for every core */
    private final int threads;
    private final OWLDataFactory factory;
    private final OWLOntologyChangeListener changeListener = this::ontologiesChanged;
    /** guards PENDING and STALE */
    private final Object changeLock = new Object();
    private final List<OWLOntologyChange> pending = new ArrayList<>();
    /** the ontology changed since the session was built (non-buffering) */
    private boolean stale;
    /** a call of this reasoner is running (set and read under the reasoner's monitor) */
    private boolean running;

    /** the kernel of the current state, or null when it must be built again */
    private volatile NativeSession session;
    /** the signature the session was built from */
    private Set<OWLEntity> signature = Collections.emptySet();
    private final Set<InferenceType> precomputed = EnumSet.noneOf(InferenceType.class);
    private boolean disposed;

    private volatile boolean interruptRequested;
    private volatile long deadline = Long.MAX_VALUE;
    private final Progress progress = new Progress();

    KerrowReasoner(OWLOntology root, OWLReasonerConfiguration configuration, BufferingMode bufferingMode,
                   boolean lenient) {
        this.root = root;
        this.configuration = configuration;
        this.bufferingMode = bufferingMode;
        this.lenient = lenient;
        this.threads = KerrowReasonerConfiguration.threadsOf(configuration);
        this.factory = root.getOWLOntologyManager().getOWLDataFactory();
        root.getOWLOntologyManager().addOntologyChangeListener(changeListener);
        if (bufferingMode == BufferingMode.BUFFERING) {
            synchronized (this) {
                runVoid(() -> ensureSession());
            }
        }
    }

    // ------------------------------------------------------------ changes

    /**
     * notes changes of the imports closure. It takes only the change lock, never
     * the reasoner's: a change made while a question runs (the OWL API may hold
     * its own ontology lock then) must not wait for that question.
     */
    private void ontologiesChanged(List<? extends OWLOntologyChange> changes) {
        Set<OWLOntology> closure = root.importsClosure().collect(Collectors.toSet());
        synchronized (changeLock) {
            for (OWLOntologyChange change : changes) {
                if (!closure.contains(change.getOntology()) && !change.isImportChange()) {
                    continue;
                }
                if (bufferingMode == BufferingMode.BUFFERING) {
                    pending.add(change);
                } else {
                    stale = true;
                }
            }
        }
    }

    private void dropSession() {
        if (session != null) {
            session.close();
            session = null;
        }
        precomputed.clear();
    }

    @Override
    public synchronized void flush() {
        checkUsable();
        boolean changed;
        synchronized (changeLock) {
            changed = !pending.isEmpty();
            pending.clear();
        }
        if (changed) {
            dropSession();
            if (bufferingMode == BufferingMode.BUFFERING) {
                runVoid(() -> ensureSession());
            }
        }
    }

    @Override
    public List<OWLOntologyChange> getPendingChanges() {
        synchronized (changeLock) {
            return new ArrayList<>(pending);
        }
    }

    @Override
    public Set<OWLAxiom> getPendingAxiomAdditions() {
        synchronized (changeLock) {
            return pending.stream().filter(c -> c.isAddAxiom()).map(OWLOntologyChange::getAxiom)
                .collect(Collectors.toCollection(LinkedHashSet::new));
        }
    }

    @Override
    public Set<OWLAxiom> getPendingAxiomRemovals() {
        synchronized (changeLock) {
            return pending.stream().filter(c -> c.isRemoveAxiom()).map(OWLOntologyChange::getAxiom)
                .collect(Collectors.toCollection(LinkedHashSet::new));
        }
    }

    private NativeSession ensureSession() {
        boolean changed;
        synchronized (changeLock) {
            changed = stale;
            stale = false;
        }
        if (changed) {
            dropSession();
        }
        if (session == null) {
            progress.task(ReasonerProgressMonitor.LOADING);
            try {
                session = newSession(Documents.closure(root));
                signature = root.signature(Imports.INCLUDED).collect(Collectors.toSet());
            } finally {
                progress.stop();
            }
        }
        return session;
    }

    private NativeSession newSession(String[] documents) {
        NativeSession s = new NativeSession(documents, lenient, progress);
        s.setThreads(threads);
        long timeOut = configuration.getTimeOut();
        if (timeOut > 0 && timeOut != Long.MAX_VALUE) {
            s.setTimeout(timeOut);
        }
        return s;
    }

    // ------------------------------------------------------------ running calls

    /** runs BODY with the time-out armed, mapping the native failures to the OWL API's */
    private <T> T run(Supplier<T> body) {
        if (running) {
            // only the progress monitor, called back from inside a call, gets here
            throw new IllegalStateException("Kerrow: the reasoner was asked from its own progress monitor");
        }
        running = true;
        interruptRequested = false;
        long timeOut = configuration.getTimeOut();
        long now = System.currentTimeMillis();
        deadline = timeOut <= 0 || timeOut == Long.MAX_VALUE || now + timeOut < now ? Long.MAX_VALUE : now + timeOut;
        try {
            return body.get();
        } catch (ReasoningCancelled | orvale.kerrow.KerrowTimeoutException e) {
            if (interruptRequested) {
                throw new ReasonerInterruptedException("Kerrow: reasoning interrupted");
            }
            throw new TimeOutException("Kerrow: no answer within " + timeOut + " ms");
        } catch (orvale.kerrow.InconsistentOntologyException e) {
            throw new org.semanticweb.owlapi.reasoner.InconsistentOntologyException();
        } catch (KerrowException e) {
            throw new ReasonerInternalException(e.getMessage(), e);
        } finally {
            deadline = Long.MAX_VALUE;
            running = false;
        }
    }

    private void runVoid(Runnable body) {
        run(() -> {
            body.run();
            return null;
        });
    }

    /** a question that needs a consistent ontology */
    private <T> T ask(Supplier<T> body) {
        checkUsable();
        return run(() -> {
            if (!ensureSession().isConsistent()) {
                throw new org.semanticweb.owlapi.reasoner.InconsistentOntologyException();
            }
            return body.get();
        });
    }

    private void checkUsable() {
        if (disposed) {
            throw new IllegalStateException("Kerrow: the reasoner has been disposed");
        }
    }

    /** the progress monitor of the configuration, fed by the kernel; stops a call on time-out or interrupt */
    private final class Progress implements NativeSession.Listener {
        private int total, done;

        void task(String name) {
            configuration.getProgressMonitor().reasonerTaskStarted(name);
            configuration.getProgressMonitor().reasonerTaskBusy();
        }

        void stop() {
            configuration.getProgressMonitor().reasonerTaskStopped();
        }

        @Override
        public void started(boolean realising, int n) {
            total = n;
            done = 0;
            configuration.getProgressMonitor().reasonerTaskStarted(
                realising ? ReasonerProgressMonitor.REALIZING : ReasonerProgressMonitor.CLASSIFYING);
        }

        @Override
        public void step() {
            ++done;
            configuration.getProgressMonitor().reasonerTaskProgressChanged(Math.min(done, total), total);
        }

        @Override
        public void finished() {
            configuration.getProgressMonitor().reasonerTaskStopped();
        }

        @Override
        public boolean cancelRequested() {
            return interruptRequested || System.currentTimeMillis() >= deadline;
        }
    }

    /** stops the call running on another thread: it throws ReasonerInterruptedException */
    @Override
    public void interrupt() {
        interruptRequested = true;
        NativeSession running = session;
        if (running != null) {
            running.cancel();
        }
    }

    // ------------------------------------------------------------ fresh entities

    private static boolean builtIn(OWLEntity e) {
        return e.isBuiltIn() || e.isTopEntity() || e.isBottomEntity();
    }

    private Set<OWLEntity> freshEntities(OWLObject query) {
        return query.signature().filter(e -> !builtIn(e) && !signature.contains(e))
            .collect(Collectors.toCollection(LinkedHashSet::new));
    }

    /**
     * BODY on the session that answers QUERY: the reasoner's own, or (for a
     * query that names entities the ontology does not, when they are allowed)
     * a session built for that query with the entities declared
     */
    private <T> T withSessionFor(OWLObject query, java.util.function.Function<NativeSession, T> body) {
        ensureSession();
        Set<OWLEntity> fresh = freshEntities(query);
        if (fresh.isEmpty()) {
            return body.apply(session);
        }
        if (configuration.getFreshEntityPolicy() == FreshEntityPolicy.DISALLOW) {
            throw new FreshEntitiesException(fresh);
        }
        List<String> documents = new ArrayList<>(List.of(Documents.closure(root)));
        documents.add(Documents.of(
            fresh.stream().map(factory::getOWLDeclarationAxiom).collect(Collectors.toList())));
        try (NativeSession extended = newSession(documents.toArray(new String[0]))) {
            return body.apply(extended);
        }
    }

    private String classQuery(OWLClassExpression ce) {
        return Documents.of(List.of(factory.getOWLSubClassOfAxiom(ce, factory.getOWLThing())));
    }

    private String propertyQuery(OWLObjectPropertyExpression pe) {
        return Documents.of(
            List.of(factory.getOWLSubObjectPropertyOfAxiom(pe, factory.getOWLTopObjectProperty())));
    }

    // ------------------------------------------------------------ nodes

    private Node<OWLClass> classNode(String[] group) {
        Set<OWLClass> classes = new LinkedHashSet<>();
        for (String iri : group) {
            classes.add(factory.getOWLClass(IRI.create(iri)));
        }
        return new OWLClassNode(classes);
    }

    private NodeSet<OWLClass> classNodes(String[][] groups) {
        OWLClassNodeSet nodes = new OWLClassNodeSet();
        for (String[] group : groups) {
            nodes.addNode(classNode(group));
        }
        return nodes;
    }

    private OWLObjectPropertyExpression objectProperty(String name) {
        if (name.startsWith("-")) {
            return factory.getOWLObjectInverseOf(factory.getOWLObjectProperty(IRI.create(name.substring(1))));
        }
        return factory.getOWLObjectProperty(IRI.create(name));
    }

    private Node<OWLObjectPropertyExpression> objectPropertyNode(String[] group) {
        Set<OWLObjectPropertyExpression> properties = new LinkedHashSet<>();
        for (String name : group) {
            properties.add(objectProperty(name));
        }
        return new OWLObjectPropertyNode(properties);
    }

    private NodeSet<OWLObjectPropertyExpression> objectPropertyNodes(String[][] groups) {
        OWLObjectPropertyNodeSet nodes = new OWLObjectPropertyNodeSet();
        for (String[] group : groups) {
            nodes.addNode(objectPropertyNode(group));
        }
        return nodes;
    }

    private Node<OWLDataProperty> dataPropertyNode(String[] group) {
        Set<OWLDataProperty> properties = new LinkedHashSet<>();
        for (String iri : group) {
            properties.add(factory.getOWLDataProperty(IRI.create(iri)));
        }
        return new OWLDataPropertyNode(properties);
    }

    private NodeSet<OWLDataProperty> dataPropertyNodes(String[][] groups) {
        OWLDataPropertyNodeSet nodes = new OWLDataPropertyNodeSet();
        for (String[] group : groups) {
            nodes.addNode(dataPropertyNode(group));
        }
        return nodes;
    }

    private OWLNamedIndividual individual(String iri) {
        return factory.getOWLNamedIndividual(IRI.create(iri));
    }

    /** INDIVIDUALS in nodes: by name, or grouped with those they equal */
    private NodeSet<OWLNamedIndividual> individualNodes(NativeSession on, List<String> individuals) {
        OWLNamedIndividualNodeSet nodes = new OWLNamedIndividualNodeSet();
        Set<String> placed = new HashSet<>();
        for (String iri : individuals) {
            if (!placed.add(iri)) {
                continue;
            }
            if (configuration.getIndividualNodeSetPolicy() == IndividualNodeSetPolicy.BY_NAME) {
                nodes.addNode(new OWLNamedIndividualNode(individual(iri)));
                continue;
            }
            Set<OWLNamedIndividual> same = new LinkedHashSet<>();
            for (String other : on.sameIndividuals(iri)) {
                same.add(individual(other));
                placed.add(other);
            }
            nodes.addNode(new OWLNamedIndividualNode(same));
        }
        return nodes;
    }

    // ------------------------------------------------------------ about the reasoner

    @Override
    public String getReasonerName() {
        return KerrowReasonerFactory.NAME;
    }

    @Override
    public Version getReasonerVersion() {
        return VERSION;
    }

    @Override
    public BufferingMode getBufferingMode() {
        return bufferingMode;
    }

    @Override
    public OWLOntology getRootOntology() {
        return root;
    }

    @Override
    public long getTimeOut() {
        return configuration.getTimeOut();
    }

    @Override
    public FreshEntityPolicy getFreshEntityPolicy() {
        return configuration.getFreshEntityPolicy();
    }

    @Override
    public IndividualNodeSetPolicy getIndividualNodeSetPolicy() {
        return configuration.getIndividualNodeSetPolicy();
    }

    @Override
    public synchronized void dispose() {
        if (disposed) {
            return;
        }
        disposed = true;
        root.getOWLOntologyManager().removeOntologyChangeListener(changeListener);
        dropSession();
    }

    /** logical axioms the kernel could not express and skipped (lenient reasoners only) */
    public synchronized int getSkippedAxiomCount() {
        checkUsable();
        return run(() -> ensureSession().skippedAxioms());
    }

    // ------------------------------------------------------------ precomputation

    @Override
    public synchronized void precomputeInferences(InferenceType... types) {
        checkUsable();
        runVoid(() -> {
            NativeSession s = ensureSession();
            if (!s.isConsistent()) {
                throw new org.semanticweb.owlapi.reasoner.InconsistentOntologyException();
            }
            for (InferenceType type : types) {
                switch (type) {
                case CLASS_HIERARCHY:
                    s.classify();
                    precomputed.add(type);
                    break;
                case CLASS_ASSERTIONS:
                case SAME_INDIVIDUAL:
                    s.realise();
                    precomputed.add(InferenceType.CLASS_HIERARCHY);
                    precomputed.add(InferenceType.CLASS_ASSERTIONS);
                    precomputed.add(InferenceType.SAME_INDIVIDUAL);
                    break;
                case OBJECT_PROPERTY_HIERARCHY:
                case DATA_PROPERTY_HIERARCHY:
                    precomputed.add(type);  // built when the kernel checked consistency
                    break;
                default:
                    break;
                }
            }
        });
    }

    @Override
    public synchronized boolean isPrecomputed(InferenceType type) {
        return session != null && precomputed.contains(type);
    }

    @Override
    public Set<InferenceType> getPrecomputableInferenceTypes() {
        return PRECOMPUTABLE;
    }

    // ------------------------------------------------------------ consistency and classes

    @Override
    public synchronized boolean isConsistent() {
        checkUsable();
        return run(() -> ensureSession().isConsistent());
    }

    @Override
    public synchronized boolean isSatisfiable(OWLClassExpression ce) {
        return ask(() -> withSessionFor(ce, s -> s.isSatisfiable(classQuery(ce))));
    }

    @Override
    public synchronized Node<OWLClass> getUnsatisfiableClasses() {
        return getBottomClassNode();
    }

    @Override
    public synchronized Node<OWLClass> getTopClassNode() {
        return getEquivalentClasses(factory.getOWLThing());
    }

    @Override
    public synchronized Node<OWLClass> getBottomClassNode() {
        return getEquivalentClasses(factory.getOWLNothing());
    }

    private String[][] classGroups(OWLClassExpression ce, int relation) {
        return ask(() -> withSessionFor(ce, s -> s.classes(classQuery(ce), relation)));
    }

    @Override
    public synchronized NodeSet<OWLClass> getSubClasses(OWLClassExpression ce, boolean direct) {
        return classNodes(classGroups(ce, NativeSession.subRelation(direct)));
    }

    @Override
    public synchronized NodeSet<OWLClass> getSuperClasses(OWLClassExpression ce, boolean direct) {
        return classNodes(classGroups(ce, NativeSession.superRelation(direct)));
    }

    @Override
    public synchronized Node<OWLClass> getEquivalentClasses(OWLClassExpression ce) {
        String[][] groups = classGroups(ce, NativeSession.EQUIVALENT);
        if (groups.length == 0) {
            return ce.isAnonymous() ? new OWLClassNode() : new OWLClassNode(ce.asOWLClass());
        }
        return classNode(groups[0]);
    }

    @Override
    public synchronized NodeSet<OWLClass> getDisjointClasses(OWLClassExpression ce) {
        // the classes below the complement, with the equivalents of the complement
        OWLClassExpression complement = factory.getOWLObjectComplementOf(ce);
        OWLClassNodeSet nodes = new OWLClassNodeSet();
        Node<OWLClass> equivalents = getEquivalentClasses(complement);
        if (equivalents.getSize() > 0) {
            nodes.addNode(equivalents);
        }
        nodes.addAllNodes(getSubClasses(complement, false).nodes());
        return nodes;
    }

    // ------------------------------------------------------------ object properties

    /** the top property with every property that relates every pair (and their inverses) */
    @Override
    public synchronized Node<OWLObjectPropertyExpression> getTopObjectPropertyNode() {
        return getEquivalentObjectProperties(factory.getOWLTopObjectProperty());
    }

    /** the bottom property with every property that has no pair (and their inverses) */
    @Override
    public synchronized Node<OWLObjectPropertyExpression> getBottomObjectPropertyNode() {
        return getEquivalentObjectProperties(factory.getOWLBottomObjectProperty());
    }

    private String[][] objectPropertyGroups(OWLObjectPropertyExpression pe, int relation) {
        return ask(() -> withSessionFor(pe, s -> s.objectProperties(propertyQuery(pe), relation)));
    }

    @Override
    public synchronized NodeSet<OWLObjectPropertyExpression> getSubObjectProperties(OWLObjectPropertyExpression pe,
                                                                                     boolean direct) {
        return objectPropertyNodes(objectPropertyGroups(pe, NativeSession.subRelation(direct)));
    }

    @Override
    public synchronized NodeSet<OWLObjectPropertyExpression> getSuperObjectProperties(OWLObjectPropertyExpression pe,
                                                                                       boolean direct) {
        return objectPropertyNodes(objectPropertyGroups(pe, NativeSession.superRelation(direct)));
    }

    @Override
    public synchronized Node<OWLObjectPropertyExpression> getEquivalentObjectProperties(
        OWLObjectPropertyExpression pe) {
        String[][] groups = objectPropertyGroups(pe, NativeSession.EQUIVALENT);
        return groups.length == 0 ? new OWLObjectPropertyNode(pe) : objectPropertyNode(groups[0]);
    }

    /** the named properties disjoint with PE by reasoning, each with its equivalents, and the bottom */
    @Override
    public synchronized NodeSet<OWLObjectPropertyExpression> getDisjointObjectProperties(
        OWLObjectPropertyExpression pe) {
        return objectPropertyNodes(objectPropertyGroups(pe, NativeSession.DISJOINT));
    }

    @Override
    public synchronized Node<OWLObjectPropertyExpression> getInverseObjectProperties(OWLObjectPropertyExpression pe) {
        return getEquivalentObjectProperties(pe.getInverseProperty());
    }

    /** the named classes above a class expression for domains and ranges, with its equivalents */
    private NodeSet<OWLClass> aboveWithEquivalents(OWLClassExpression ce, boolean direct) {
        Node<OWLClass> equivalents = getEquivalentClasses(ce);
        OWLClassNodeSet nodes = new OWLClassNodeSet();
        if (equivalents.getSize() > 0) {
            nodes.addNode(equivalents);
            if (direct) {
                return nodes;
            }
        }
        nodes.addAllNodes(getSuperClasses(ce, direct).nodes());
        return nodes;
    }

    @Override
    public synchronized NodeSet<OWLClass> getObjectPropertyDomains(OWLObjectPropertyExpression pe, boolean direct) {
        return aboveWithEquivalents(factory.getOWLObjectSomeValuesFrom(pe, factory.getOWLThing()), direct);
    }

    @Override
    public synchronized NodeSet<OWLClass> getObjectPropertyRanges(OWLObjectPropertyExpression pe, boolean direct) {
        return aboveWithEquivalents(
            factory.getOWLObjectSomeValuesFrom(pe.getInverseProperty(), factory.getOWLThing()), direct);
    }

    // ------------------------------------------------------------ data properties

    @Override
    public synchronized Node<OWLDataProperty> getTopDataPropertyNode() {
        return getEquivalentDataProperties(factory.getOWLTopDataProperty());
    }

    /** the bottom data property with every data property that has no value */
    @Override
    public synchronized Node<OWLDataProperty> getBottomDataPropertyNode() {
        return getEquivalentDataProperties(factory.getOWLBottomDataProperty());
    }

    private String[][] dataPropertyGroups(OWLDataProperty pe, int relation) {
        return ask(() -> withSessionFor(pe, s -> s.dataProperties(pe.getIRI().toString(), relation)));
    }

    @Override
    public synchronized NodeSet<OWLDataProperty> getSubDataProperties(OWLDataProperty pe, boolean direct) {
        return dataPropertyNodes(dataPropertyGroups(pe, NativeSession.subRelation(direct)));
    }

    @Override
    public synchronized NodeSet<OWLDataProperty> getSuperDataProperties(OWLDataProperty pe, boolean direct) {
        return dataPropertyNodes(dataPropertyGroups(pe, NativeSession.superRelation(direct)));
    }

    @Override
    public synchronized Node<OWLDataProperty> getEquivalentDataProperties(OWLDataProperty pe) {
        String[][] groups = dataPropertyGroups(pe, NativeSession.EQUIVALENT);
        return groups.length == 0 ? new OWLDataPropertyNode(pe) : dataPropertyNode(groups[0]);
    }

    /** the named properties disjoint with PE by reasoning, each with its equivalents, and the bottom */
    @Override
    public synchronized NodeSet<OWLDataProperty> getDisjointDataProperties(OWLDataPropertyExpression pe) {
        return dataPropertyNodes(dataPropertyGroups(pe.asOWLDataProperty(), NativeSession.DISJOINT));
    }

    @Override
    public synchronized NodeSet<OWLClass> getDataPropertyDomains(OWLDataProperty pe, boolean direct) {
        return aboveWithEquivalents(factory.getOWLDataSomeValuesFrom(pe, factory.getTopDatatype()), direct);
    }

    // ------------------------------------------------------------ individuals

    @Override
    public synchronized NodeSet<OWLClass> getTypes(OWLNamedIndividual ind, boolean direct) {
        String[][] groups = ask(() -> withSessionFor(ind, s -> s.types(ind.getIRI().toString(), direct)));
        return classNodes(groups);
    }

    @Override
    public synchronized NodeSet<OWLNamedIndividual> getInstances(OWLClassExpression ce, boolean direct) {
        return ask(() -> withSessionFor(ce,
            s -> individualNodes(s, List.of(s.instances(classQuery(ce), direct)))));
    }

    @Override
    public synchronized NodeSet<OWLNamedIndividual> getObjectPropertyValues(OWLNamedIndividual ind,
                                                                            OWLObjectPropertyExpression pe) {
        // the fillers are the instances of: some inverse(pe) of {ind}
        return getInstances(factory.getOWLObjectHasValue(pe.getInverseProperty(), ind), false);
    }

    /**
     * the literals L with DataPropertyAssertion(PE IND L) entailed, among the
     * literals that the ontologies' logical axioms write (the session says
     * which): stated values, values forced by value restrictions, enumerations
     * and facets, through sub-properties
     */
    @Override
    public synchronized Set<OWLLiteral> getDataPropertyValues(OWLNamedIndividual ind, OWLDataProperty pe) {
        OWLAxiom query = factory.getOWLClassAssertionAxiom(
            factory.getOWLDataSomeValuesFrom(pe, factory.getTopDatatype()), ind);
        String[][] literals = ask(() -> withSessionFor(query,
            s -> s.dataValues(ind.getIRI().toString(), pe.getIRI().toString())));
        Set<OWLLiteral> values = new LinkedHashSet<>();
        for (String[] literal : literals) {
            values.add(literal[2].isEmpty()
                ? factory.getOWLLiteral(literal[0], factory.getOWLDatatype(IRI.create(literal[1])))
                : factory.getOWLLiteral(literal[0], literal[2]));
        }
        return values;
    }

    @Override
    public synchronized Node<OWLNamedIndividual> getSameIndividuals(OWLNamedIndividual ind) {
        String[] same = ask(() -> withSessionFor(ind, s -> s.sameIndividuals(ind.getIRI().toString())));
        Set<OWLNamedIndividual> individuals = new LinkedHashSet<>();
        for (String iri : same) {
            individuals.add(individual(iri));
        }
        return new OWLNamedIndividualNode(individuals);
    }

    @Override
    public synchronized NodeSet<OWLNamedIndividual> getDifferentIndividuals(OWLNamedIndividual ind) {
        return getInstances(factory.getOWLObjectComplementOf(factory.getOWLObjectOneOf(ind)), false);
    }

    // ------------------------------------------------------------ entailment

    @Override
    public synchronized boolean isEntailed(OWLAxiom axiom) {
        return isEntailed(Collections.singleton(axiom));
    }

    @Override
    public synchronized boolean isEntailed(Set<? extends OWLAxiom> axioms) {
        for (OWLAxiom axiom : axioms) {
            if (!isEntailmentCheckingSupported(axiom.getAxiomType())) {
                throw new UnsupportedEntailmentTypeException(axiom);
            }
        }
        return ask(() -> {
            Set<OWLEntity> fresh = new LinkedHashSet<>();
            axioms.forEach(a -> fresh.addAll(freshEntities(a)));
            if (!fresh.isEmpty() && configuration.getFreshEntityPolicy() == FreshEntityPolicy.DISALLOW) {
                throw new FreshEntitiesException(fresh);
            }
            try {
                return session.entails(Documents.of(axioms), fresh.isEmpty());
            } catch (UnsupportedOperationException e) {
                throw new UnsupportedEntailmentTypeException(axioms.iterator().next());
            }
        });
    }

    @Override
    public boolean isEntailmentCheckingSupported(AxiomType<?> axiomType) {
        return ENTAILMENT_TYPES.contains(axiomType);
    }

    private <E extends OWLEntity> List<E> signatureOf(Class<E> kind) {
        ensureSessionChecked();
        List<E> out = new ArrayList<>();
        for (OWLEntity e : signature) {
            if (kind.isInstance(e) && !builtIn(e)) {
                out.add(kind.cast(e));
            }
        }
        return out;
    }

    private void ensureSessionChecked() {
        checkUsable();
        runVoid(() -> ensureSession());
    }
}
