package orvale.kerrow.owlapi;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Collectors;

import org.junit.jupiter.api.Test;
import org.semanticweb.owlapi.apibinding.OWLManager;
import org.semanticweb.owlapi.model.OWLNamedIndividual;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.model.parameters.Imports;
import org.semanticweb.owlapi.reasoner.FreshEntityPolicy;
import org.semanticweb.owlapi.reasoner.IndividualNodeSetPolicy;
import org.semanticweb.owlapi.reasoner.InferenceType;
import org.semanticweb.owlapi.reasoner.NullReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.OWLReasoner;
import org.semanticweb.owlapi.reasoner.ReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.SimpleConfiguration;
import org.semanticweb.owlapi.reasoner.TimeOutException;

/**
 * The thread count of the reasoner: from its configuration or the system
 * property kerrow.threads, and the same hierarchy and types on four threads
 * as on one.
 */
class ThreadsTest {
    private static final KerrowReasonerFactory FACTORY = new KerrowReasonerFactory();

    private static OWLOntology load(Path file) throws Exception {
        return OWLManager.createOWLOntologyManager().loadOntologyFromOntologyDocument(file.toFile());
    }

    /** the hierarchy lines and the direct types of every named individual */
    private static Set<String> answers(OWLOntology ontology, int threads, ReasonerProgressMonitor monitor) {
        OWLReasoner r = FACTORY.createReasoner(ontology, new KerrowReasonerConfiguration(monitor,
            FreshEntityPolicy.ALLOW, Long.MAX_VALUE, IndividualNodeSetPolicy.BY_NAME, false, threads));
        try {
            Set<String> lines = CorpusHierarchyTest.hierarchyLines(r, ontology);
            r.precomputeInferences(InferenceType.CLASS_ASSERTIONS);
            for (OWLNamedIndividual i : ontology.individualsInSignature(Imports.INCLUDED).collect(Collectors.toList())) {
                r.getTypes(i, true).entities().forEach(t -> lines.add("TYPE\t" + i.getIRI() + "\t" + t.getIRI()));
            }
            return lines;
        } finally {
            r.dispose();
        }
    }

    @Test
    void fourThreadsAnswerAsOne() throws Exception {
        // the hand-worked example, and corpus ontologies with individuals
        Path example = Path.of(System.getProperty("kerrow.source", "."), "examples");
        OWLOntology university = load(example.resolve("university.owl"));
        Set<String> want = new TreeSet<>(Files.readAllLines(example.resolve("university.hierarchy.tsv")));
        assertEquals(want, answers(university, 1, new NullReasonerProgressMonitor()));
        assertEquals(want, answers(university, 4, new NullReasonerProgressMonitor()));
        Path corpus = KerrowOwl.corpus("owl");
        for (String name : List.of("people-pets.owl", "koala.owl")) {
            OWLOntology ontology = load(corpus.resolve(name));
            Set<String> serial = answers(ontology, 1, new NullReasonerProgressMonitor());
            assertTrue(serial.stream().anyMatch(l -> l.startsWith("TYPE\t")), name + " has typed individuals");
            assertEquals(serial, answers(ontology, 4, new NullReasonerProgressMonitor()), name);
        }
    }

    /** counts progress calls, all of which must come while a task runs */
    private static final class CountingMonitor implements ReasonerProgressMonitor {
        private static final long serialVersionUID = 1L;
        final AtomicInteger running = new AtomicInteger();
        final List<String> tasks = new ArrayList<>();
        final TreeMap<String, String> lastValue = new TreeMap<>();
        String task;
        boolean outsideTask;

        @Override
        public void reasonerTaskStarted(String name) {
            running.incrementAndGet();
            tasks.add(name);
            task = name;
        }

        @Override
        public void reasonerTaskStopped() {
            running.decrementAndGet();
        }

        @Override
        public void reasonerTaskProgressChanged(int value, int max) {
            outsideTask |= running.get() < 1 || value > max;
            lastValue.put(task, value + "/" + max);
        }
    }

    @Test
    void progressOnFourThreadsIsOneCountOfTheSameTasks() throws Exception {
        OWLOntology pets = load(KerrowOwl.corpus("owl").resolve("people-pets.owl"));
        CountingMonitor serial = new CountingMonitor();
        CountingMonitor parallel = new CountingMonitor();
        assertEquals(answers(pets, 1, serial), answers(pets, 4, parallel));
        assertEquals(serial.tasks, parallel.tasks);
        assertEquals(serial.lastValue, parallel.lastValue, "one count to the same total");
        assertEquals(0, parallel.running.get());
        assertTrue(!parallel.outsideTask, "progress only inside a task, never past its total");
    }

    @Test
    void aTimeOutStopsEightThreads() {
        OWLReasoner r = FACTORY.createReasoner(Fixtures.ontology(LifecycleTest.chain(2000)),
            new KerrowReasonerConfiguration(new NullReasonerProgressMonitor(), FreshEntityPolicy.ALLOW, 1,
                IndividualNodeSetPolicy.BY_NAME, false, 8));
        try {
            assertThrows(TimeOutException.class, () -> r.precomputeInferences(InferenceType.CLASS_HIERARCHY));
        } finally {
            r.dispose();
        }
    }

    @Test
    void theCountComesFromTheConfigurationThenTheSystemProperty() {
        String before = System.getProperty(KerrowReasonerConfiguration.THREADS_PROPERTY);
        try {
            System.clearProperty(KerrowReasonerConfiguration.THREADS_PROPERTY);
            assertEquals(1, new KerrowReasonerConfiguration(false).getThreads());
            assertEquals(1, KerrowReasonerConfiguration.threadsOf(new SimpleConfiguration()));
            assertEquals(4, new KerrowReasonerConfiguration(true, 4).getThreads());
            assertEquals(0, new KerrowReasonerConfiguration(false, 0).getThreads());
            System.setProperty(KerrowReasonerConfiguration.THREADS_PROPERTY, " 3 ");
            assertEquals(3, new KerrowReasonerConfiguration(false).getThreads());
            assertEquals(3, KerrowReasonerConfiguration.threadsOf(new SimpleConfiguration()));
            assertEquals(2, new KerrowReasonerConfiguration(false, 2).getThreads(), "the configuration first");
            OWLOntology small = Fixtures.ontology("SubClassOf(:B :A)");
            for (String bad : List.of("-1", "many", "2.5")) {
                System.setProperty(KerrowReasonerConfiguration.THREADS_PROPERTY, bad);
                IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                    () -> FACTORY.createReasoner(small), bad);
                assertTrue(e.getMessage().contains("kerrow.threads") && e.getMessage().contains(bad), e.getMessage());
            }
            System.clearProperty(KerrowReasonerConfiguration.THREADS_PROPERTY);
            IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> new KerrowReasonerConfiguration(false, -2));
            assertTrue(e.getMessage().contains("not -2"), e.getMessage());
        } finally {
            if (before == null) {
                System.clearProperty(KerrowReasonerConfiguration.THREADS_PROPERTY);
            } else {
                System.setProperty(KerrowReasonerConfiguration.THREADS_PROPERTY, before);
            }
        }
    }
}
