package orvale.kerrow.owlapi;

import static orvale.kerrow.owlapi.Fixtures.DF;
import static orvale.kerrow.owlapi.Fixtures.cls;
import static orvale.kerrow.owlapi.Fixtures.nodes;
import static orvale.kerrow.owlapi.Fixtures.set;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;

import org.junit.jupiter.api.Test;
import org.semanticweb.owlapi.model.OWLAxiom;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.reasoner.FreshEntitiesException;
import org.semanticweb.owlapi.reasoner.FreshEntityPolicy;
import org.semanticweb.owlapi.reasoner.InconsistentOntologyException;
import org.semanticweb.owlapi.reasoner.IndividualNodeSetPolicy;
import org.semanticweb.owlapi.reasoner.InferenceType;
import org.semanticweb.owlapi.reasoner.NullReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.OWLReasoner;
import org.semanticweb.owlapi.reasoner.ReasonerInternalException;
import org.semanticweb.owlapi.reasoner.ReasonerInterruptedException;
import org.semanticweb.owlapi.reasoner.ReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.SimpleConfiguration;
import org.semanticweb.owlapi.reasoner.TimeOutException;

/** Changes, buffering, configuration (time-out, fresh entities, progress), interruption, disposal. */
class LifecycleTest {
    static final KerrowReasonerFactory FACTORY = new KerrowReasonerFactory();

    /** N classes in a chain of existentials with definitions, enough work to take milliseconds */
    static String chain(int n) {
        StringBuilder axioms = new StringBuilder();
        for (int i = 0; i < n; ++i) {
            axioms.append("SubClassOf(:A").append(i).append(" ObjectSomeValuesFrom(:r :A").append(i + 1).append("))\n");
            axioms.append("EquivalentClasses(:B").append(i).append(" ObjectUnionOf(:A").append(i)
                .append(" ObjectAllValuesFrom(:r :B").append(i + 1).append(")))\n");
        }
        return axioms.toString();
    }

    static SimpleConfiguration configuration(ReasonerProgressMonitor monitor, FreshEntityPolicy fresh, long timeOut) {
        return new SimpleConfiguration(monitor, fresh, timeOut, IndividualNodeSetPolicy.BY_NAME);
    }

    @Test
    void nonBufferingSeesEveryChange() {
        OWLOntology ontology = Fixtures.ontology("SubClassOf(:B :A)");
        OWLReasoner r = FACTORY.createNonBufferingReasoner(ontology);
        try {
            assertEquals(set("A"), nodes(r.getSuperClasses(cls("B"), true)));
            OWLAxiom added = DF.getOWLSubClassOfAxiom(cls("A"), cls("Z"));
            ontology.getOWLOntologyManager().addAxiom(ontology, added);
            assertTrue(r.getPendingChanges().isEmpty());
            assertEquals(set("Z"), nodes(r.getSuperClasses(cls("A"), true)));
            ontology.removeAxiom(DF.getOWLSubClassOfAxiom(cls("B"), cls("A")));
            assertEquals(set("owl:Thing"), nodes(r.getSuperClasses(cls("B"), true)));
        } finally {
            r.dispose();
        }
    }

    @Test
    void bufferingAnswersFromTheFlushedState() {
        OWLOntology ontology = Fixtures.ontology("SubClassOf(:B :A)");
        OWLReasoner r = FACTORY.createReasoner(ontology);
        try {
            OWLAxiom added = DF.getOWLSubClassOfAxiom(cls("A"), cls("Z"));
            OWLAxiom removed = DF.getOWLSubClassOfAxiom(cls("B"), cls("A"));
            ontology.getOWLOntologyManager().addAxiom(ontology, added);
            ontology.removeAxiom(removed);
            assertEquals(Set.of(added), r.getPendingAxiomAdditions());
            assertEquals(Set.of(removed), r.getPendingAxiomRemovals());
            assertEquals(2, r.getPendingChanges().size());
            assertEquals(set("A"), nodes(r.getSuperClasses(cls("B"), true)));
            assertFalse(r.isEntailed(added));
            r.flush();
            assertTrue(r.getPendingChanges().isEmpty());
            assertEquals(set("owl:Thing"), nodes(r.getSuperClasses(cls("B"), true)));
            assertEquals(set("Z"), nodes(r.getSuperClasses(cls("A"), true)));
            assertTrue(r.isEntailed(added));
        } finally {
            r.dispose();
        }
    }

    @Test
    void theImportsClosureAndItsChanges() throws Exception {
        org.semanticweb.owlapi.model.OWLOntologyManager manager =
            org.semanticweb.owlapi.apibinding.OWLManager.createOWLOntologyManager();
        org.semanticweb.owlapi.model.IRI importedIri = org.semanticweb.owlapi.model.IRI.create("http://example.org/imported");
        OWLOntology imported = manager.createOntology(importedIri);
        imported.addAxiom(DF.getOWLSubClassOfAxiom(cls("X"), cls("Y")));
        OWLOntology root = manager.createOntology(org.semanticweb.owlapi.model.IRI.create("http://example.org/root"));
        root.addAxiom(DF.getOWLSubClassOfAxiom(cls("Y"), cls("Z")));
        manager.applyChange(new org.semanticweb.owlapi.model.AddImport(root, DF.getOWLImportsDeclaration(importedIri)));
        OWLReasoner r = FACTORY.createNonBufferingReasoner(root);
        try {
            assertEquals(set("Y", "Z", "owl:Thing"), nodes(r.getSuperClasses(cls("X"), false)));
            // a change of the imported ontology reaches the reasoner too
            imported.addAxiom(DF.getOWLSubClassOfAxiom(cls("Z"), cls("W")));
            assertEquals(set("W", "Y", "Z", "owl:Thing"), nodes(r.getSuperClasses(cls("X"), false)));
        } finally {
            r.dispose();
        }
    }

    @Test
    void inconsistentOntology() {
        OWLReasoner r = FACTORY.createReasoner(Fixtures.ontology(
            "DisjointClasses(:A :B) ClassAssertion(:A :x) ClassAssertion(:B :x)"));
        try {
            assertFalse(r.isConsistent());
            assertThrows(InconsistentOntologyException.class, () -> r.getSubClasses(cls("A"), false));
            assertThrows(InconsistentOntologyException.class, () -> r.getInstances(cls("A"), false));
            assertThrows(InconsistentOntologyException.class, () -> r.isEntailed(DF.getOWLSubClassOfAxiom(cls("A"), cls("B"))));
            assertThrows(InconsistentOntologyException.class, () -> r.precomputeInferences(InferenceType.CLASS_HIERARCHY));
        } finally {
            r.dispose();
        }
    }

    @Test
    void freshEntities() {
        String axioms = "SubClassOf(:C :B)";
        OWLReasoner allow = FACTORY.createReasoner(Fixtures.ontology(axioms));
        OWLReasoner disallow = FACTORY.createReasoner(Fixtures.ontology(axioms),
            configuration(new NullReasonerProgressMonitor(), FreshEntityPolicy.DISALLOW, Long.MAX_VALUE));
        try {
            assertEquals(FreshEntityPolicy.DISALLOW, disallow.getFreshEntityPolicy());
            assertThrows(FreshEntitiesException.class, () -> disallow.getSuperClasses(cls("New"), true));
            assertThrows(FreshEntitiesException.class,
                () -> disallow.isEntailed(DF.getOWLSubClassOfAxiom(cls("New"), cls("B"))));
            // a fresh class is an arbitrary class: only Thing above it, only Nothing below it
            assertEquals(set("owl:Thing"), nodes(allow.getSuperClasses(cls("New"), true)));
            assertEquals(set("owl:Nothing"), nodes(allow.getSubClasses(cls("New"), true)));
            assertEquals(set("C", "New"), nodes(allow.getSuperClasses(DF.getOWLObjectIntersectionOf(cls("New"), cls("C")), true)));
            assertTrue(allow.isSatisfiable(cls("New")));
            // entailments naming a fresh class go through the reductions, with it as an arbitrary class
            assertTrue(allow.isEntailed(DF.getOWLSubClassOfAxiom(DF.getOWLObjectIntersectionOf(cls("New"), cls("C")), cls("B"))));
            assertFalse(allow.isEntailed(DF.getOWLSubClassOfAxiom(cls("New"), cls("B"))));
        } finally {
            allow.dispose();
            disallow.dispose();
        }
    }

    @Test
    void strictRefusesWhatCannotBeExpressedAndLenientCountsIt() {
        String axioms = "SubClassOf(:B :A) DLSafeRule(Body(ClassAtom(:A Variable(:x))) Head(ClassAtom(:B Variable(:x))))";
        OWLReasoner strict = FACTORY.createReasoner(Fixtures.ontology("SubClassOf(:B :A)"));
        strict.dispose();
        ReasonerInternalException e = assertThrows(ReasonerInternalException.class,
            () -> FACTORY.createReasoner(Fixtures.ontology(axioms)));
        assertTrue(e.getMessage().contains("Rule"), e.getMessage());
        OWLReasoner lenient = FACTORY.createReasoner(Fixtures.ontology(axioms), new KerrowReasonerConfiguration(true));
        try {
            assertEquals(1, ((KerrowReasoner) lenient).getSkippedAxiomCount());
            assertEquals(set("A"), nodes(lenient.getSuperClasses(cls("B"), true)));
        } finally {
            lenient.dispose();
        }
    }

    /** records the monitor's calls; interrupts its reasoner at the first progress step when asked */
    static final class Recorder implements ReasonerProgressMonitor {
        private static final long serialVersionUID = 1L;
        final List<String> events = new ArrayList<>();
        int lastValue = -1, lastMax = -1;
        boolean monotone = true;
        OWLReasoner interruptAtFirstStep;

        @Override
        public void reasonerTaskStarted(String name) {
            events.add("start " + name);
        }

        @Override
        public void reasonerTaskStopped() {
            events.add("stop");
        }

        @Override
        public void reasonerTaskProgressChanged(int value, int max) {
            monotone &= value >= lastValue && value <= max;
            lastValue = value;
            lastMax = max;
            if (interruptAtFirstStep != null) {
                OWLReasoner r = interruptAtFirstStep;
                interruptAtFirstStep = null;
                r.interrupt();
            }
        }
    }

    @Test
    void progressMonitorFollowsClassification() {
        Recorder recorder = new Recorder();
        OWLReasoner r = FACTORY.createReasoner(Fixtures.ontology(chain(50)),
            configuration(recorder, FreshEntityPolicy.ALLOW, Long.MAX_VALUE));
        try {
            r.precomputeInferences(InferenceType.CLASS_HIERARCHY);
            assertTrue(recorder.events.contains("start " + ReasonerProgressMonitor.CLASSIFYING), recorder.events.toString());
            assertEquals("stop", recorder.events.get(recorder.events.size() - 1));
            assertTrue(recorder.monotone);
            assertTrue(recorder.lastValue > 0 && recorder.lastMax > 0, recorder.lastValue + " of " + recorder.lastMax);
        } finally {
            r.dispose();
        }
    }

    @Test
    void interruptStopsTheReasoningThreadAndTheReasonerStaysUsable() {
        Recorder recorder = new Recorder();
        OWLReasoner r = FACTORY.createReasoner(Fixtures.ontology(chain(50)),
            configuration(recorder, FreshEntityPolicy.ALLOW, Long.MAX_VALUE));
        try {
            recorder.interruptAtFirstStep = r;
            assertThrows(ReasonerInterruptedException.class, () -> r.precomputeInferences(InferenceType.CLASS_HIERARCHY));
            assertFalse(r.isPrecomputed(InferenceType.CLASS_HIERARCHY));
            assertEquals(set("B0"), nodes(r.getSuperClasses(cls("A0"), true)));
        } finally {
            r.dispose();
        }
    }

    @Test
    void interruptFromAnotherThread() throws Exception {
        java.util.concurrent.CountDownLatch classifying = new java.util.concurrent.CountDownLatch(1);
        java.util.concurrent.CountDownLatch interrupted = new java.util.concurrent.CountDownLatch(1);
        ReasonerProgressMonitor monitor = new ReasonerProgressMonitor() {
            private static final long serialVersionUID = 1L;

            @Override
            public void reasonerTaskProgressChanged(int value, int max) {
                classifying.countDown();
                try {
                    interrupted.await(10, java.util.concurrent.TimeUnit.SECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        };
        OWLReasoner r = FACTORY.createReasoner(Fixtures.ontology(chain(200)),
            configuration(monitor, FreshEntityPolicy.ALLOW, Long.MAX_VALUE));
        try {
            Thread other = new Thread(() -> {
                try {
                    classifying.await(30, java.util.concurrent.TimeUnit.SECONDS);
                } catch (InterruptedException e) {
                    return;
                }
                r.interrupt();
                interrupted.countDown();
            });
            other.start();
            assertThrows(ReasonerInterruptedException.class, () -> r.precomputeInferences(InferenceType.CLASS_HIERARCHY));
            other.join();
        } finally {
            r.dispose();
        }
    }

    @Test
    void aMonitorThatAsksItsReasonerIsRefusedAndTheReasonerStaysUsable() {
        OWLReasoner[] self = new OWLReasoner[1];
        boolean[] asked = new boolean[1];
        ReasonerProgressMonitor monitor = new ReasonerProgressMonitor() {
            private static final long serialVersionUID = 1L;

            @Override
            public void reasonerTaskProgressChanged(int value, int max) {
                if (!asked[0]) {
                    asked[0] = true;
                    self[0].getTopClassNode();
                }
            }
        };
        self[0] = FACTORY.createReasoner(Fixtures.ontology(chain(20)),
            configuration(monitor, FreshEntityPolicy.ALLOW, Long.MAX_VALUE));
        try {
            assertThrows(IllegalStateException.class, () -> self[0].precomputeInferences(InferenceType.CLASS_HIERARCHY));
            assertEquals(set("B0"), nodes(self[0].getSuperClasses(cls("A0"), true)));
        } finally {
            self[0].dispose();
        }
    }

    @Test
    void timeOut() {
        OWLReasoner r = FACTORY.createReasoner(Fixtures.ontology(chain(2000)),
            configuration(new NullReasonerProgressMonitor(), FreshEntityPolicy.ALLOW, 1));
        try {
            assertEquals(1, r.getTimeOut());
            assertThrows(TimeOutException.class, () -> r.precomputeInferences(InferenceType.CLASS_HIERARCHY));
        } finally {
            r.dispose();
        }
    }

    @Test
    void disposeFreesTheKernelAndEndsUse() {
        OWLReasoner r = FACTORY.createReasoner(Fixtures.ontology("SubClassOf(:B :A)"));
        r.dispose();
        r.dispose();
        assertThrows(IllegalStateException.class, () -> r.getSuperClasses(cls("B"), true));
    }
}
