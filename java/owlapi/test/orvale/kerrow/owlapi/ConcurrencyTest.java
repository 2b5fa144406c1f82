package orvale.kerrow.owlapi;

import static orvale.kerrow.owlapi.Fixtures.cls;
import static orvale.kerrow.owlapi.Fixtures.nodes;
import static orvale.kerrow.owlapi.Fixtures.set;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.Test;
import org.semanticweb.owlapi.reasoner.OWLReasoner;

/** Reasoners used from several threads at once answer right and do not crash. */
class ConcurrencyTest {
    static final int THREADS = 8;

    /** a chain A0 > A1 > ... > An of N classes, with an extra class Xk below A(k) */
    static String chain(int n, int k) {
        StringBuilder axioms = new StringBuilder();
        for (int i = 1; i < n; ++i) {
            axioms.append("SubClassOf(:A").append(i).append(" :A").append(i - 1).append(")\n");
        }
        return axioms.append("SubClassOf(:X :A").append(k).append(")\n").toString();
    }

    static <T> List<T> runAll(List<Callable<T>> tasks) throws Exception {
        ExecutorService pool = Executors.newFixedThreadPool(THREADS);
        try {
            List<T> out = new ArrayList<>();
            for (Future<T> f : pool.invokeAll(tasks, 120, TimeUnit.SECONDS)) {
                out.add(f.get());
            }
            return out;
        } finally {
            pool.shutdownNow();
        }
    }

    @Test
    void eightReasonersOnEightThreads() throws Exception {
        List<Callable<Set<String>>> tasks = new ArrayList<>();
        for (int t = 0; t < THREADS; ++t) {
            int k = t;
            tasks.add(() -> {
                OWLReasoner r = new KerrowReasonerFactory().createNonBufferingReasoner(Fixtures.ontology(chain(40, k)));
                try {
                    Set<String> parents = nodes(r.getSuperClasses(cls("X"), true));
                    assertEquals(set("A" + (k + 1), "X"), nodes(r.getSubClasses(cls("A" + k), true)));
                    return parents;
                } finally {
                    r.dispose();
                }
            });
        }
        List<Set<String>> answers = runAll(tasks);
        for (int t = 0; t < THREADS; ++t) {
            assertEquals(set("A" + t), answers.get(t), "reasoner " + t);
        }
    }

    @Test
    void oneReasonerAskedFromEightThreads() throws Exception {
        OWLReasoner r = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(chain(40, 20)));
        try {
            List<Callable<Set<String>>> tasks = new ArrayList<>();
            for (int t = 0; t < THREADS; ++t) {
                int i = 1 + t * 4;
                tasks.add(() -> {
                    Set<String> seen = null;
                    for (int round = 0; round < 10; ++round) {
                        seen = nodes(r.getSuperClasses(cls("A" + i), true));
                        assertEquals(set("A" + (i - 1)), seen);
                    }
                    return seen;
                });
            }
            assertEquals(THREADS, runAll(tasks).size());
        } finally {
            r.dispose();
        }
    }
}
