package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

import org.junit.jupiter.api.Test;

/**
 * Eight reasoners on eight threads reason at once: each classification is
 * still inside its native call when all the others have entered theirs, and
 * every answer is the one the reasoner gives alone.
 */
class ConcurrentReasonersTest {
    private static final int REASONERS = 8;

    /**
     * A knowledge base of its own per reasoner: chains of N classes below
     * each of three roots, a defined class per chain (some r.last), and the
     * roots made disjoint, so the taxonomy depends on N.
     */
    private static ClassPointer[][] tell(Kerrow k, int n) {
        ObjectPropertyPointer r = k.getObjectProperty("r");
        ClassPointer[][] chains = new ClassPointer[3][n];
        for (int c = 0; c < 3; c++) {
            for (int i = 0; i < n; i++) {
                chains[c][i] = k.getNamedClass("C" + c + "_" + i);
                if (i > 0) {
                    k.tellSubClassOf(chains[c][i], chains[c][i - 1]);
                }
            }
            k.tellEquivalentClass(k.getNamedClass("Some" + c), k.getObjectSome(r, chains[c][n - 1]));
        }
        k.tellDisjointClasses(new ClassPointer[] {chains[0][0], chains[1][0], chains[2][0]});
        // the lowest class of chain 0 below chain 1 too: unsatisfiable
        k.tellSubClassOf(chains[0][n - 1], chains[1][0]);
        return chains;
    }

    /** what reasoner K with chains of length N answers after classification */
    private static void check(Kerrow k, ClassPointer[][] chains, int n) {
        for (int c = 0; c < 3; c++) {
            int last = c == 0 ? n - 2 : n - 1;	// C0_{n-1} is unsatisfiable
            for (int i = 1; i <= last; i++) {
                ClassPointer[][] parents = k.askSuperClasses(chains[c][i], true);
                assertEquals(1, parents.length, "C" + c + "_" + i);
                assertEquals(chains[c][i - 1], parents[0][0], "C" + c + "_" + i);
                assertEquals(i + 1, k.askSuperClasses(chains[c][i], false).length, "i named ancestors and Thing");
            }
            assertEquals(true, k.isClassSatisfiable(chains[c][last]));
        }
        assertEquals(false, k.isClassSatisfiable(chains[0][n - 1]));
        assertEquals(false, k.isClassSubsumedBy(chains[1][0], chains[2][0]));
    }

    /** holds every classification at its start until all have started, or until the time is up */
    private static final class MeetingMonitor implements ProgressMonitor {
        private final CountDownLatch started;
        private final AtomicInteger met;

        MeetingMonitor(CountDownLatch started, AtomicInteger met) {
            this.started = started;
            this.met = met;
        }

        @Override
        public void setClassificationStarted(int count) {
            started.countDown();
            try {
                // with one lock for all reasoners the others could never get
                // here while this call waits: the time runs out instead
                if (started.await(20, TimeUnit.SECONDS)) {
                    met.incrementAndGet();
                }
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }

        @Override
        public void setCurrentClass(String name) {}

        @Override
        public void setFinished() {}

        @Override
        public boolean isCancelled() {
            return false;
        }
    }

    @Test
    void eightReasonersClassifyAtOnce() throws Exception {
        CountDownLatch started = new CountDownLatch(REASONERS);
        AtomicInteger met = new AtomicInteger();
        List<Kerrow> reasoners = new ArrayList<>();
        ExecutorService pool = Executors.newFixedThreadPool(REASONERS);
        try {
            List<Callable<Void>> jobs = new ArrayList<>();
            for (int t = 0; t < REASONERS; t++) {
                Kerrow k = new Kerrow();
                reasoners.add(k);
                int n = 20 + 7 * t;
                jobs.add(() -> {
                    ClassPointer[][] chains = tell(k, n);
                    k.setProgressMonitor(new MeetingMonitor(started, met));
                    k.classify();
                    check(k, chains, n);
                    return null;
                });
            }
            List<Future<Void>> results = new ArrayList<>();
            for (Callable<Void> job : jobs) {
                results.add(pool.submit(job));
            }
            for (Future<Void> f : results) {
                f.get(300, TimeUnit.SECONDS);	// rethrows a failed assertion
            }
        } finally {
            pool.shutdownNow();
            for (Kerrow k : reasoners) {
                k.close();
            }
        }
        assertEquals(REASONERS, met.get(), "every classification saw all eight inside their native calls at once");

        // each answer is the one the reasoner gives alone
        for (int t = 0; t < 2; t++) {
            try (Kerrow alone = new Kerrow()) {
                int n = 20 + 7 * t;
                ClassPointer[][] chains = tell(alone, n);
                alone.classify();
                check(alone, chains, n);
            }
        }
    }

    @Test
    void oneReasonerStillTakesOneCallAtATime() throws Exception {
        // a reasoner inside a native call holds its own monitor: another
        // thread cannot enter a call on it until the first one returns
        try (Kerrow k = new Kerrow()) {
            ClassPointer[][] chains = tell(k, 10);
            CountDownLatch inside = new CountDownLatch(1);
            CountDownLatch release = new CountDownLatch(1);
            AtomicInteger order = new AtomicInteger();
            int[] seen = new int[2];
            k.setProgressMonitor(new ProgressMonitor() {
                @Override
                public void setClassificationStarted(int count) {
                    inside.countDown();
                    try {
                        release.await(60, TimeUnit.SECONDS);
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    }
                    seen[0] = order.incrementAndGet();
                }

                @Override
                public void setCurrentClass(String name) {}

                @Override
                public void setFinished() {}

                @Override
                public boolean isCancelled() {
                    return false;
                }
            });
            Thread classifier = new Thread(k::classify);
            classifier.start();
            assertTrue(inside.await(60, TimeUnit.SECONDS));
            Thread asker = new Thread(() -> {
                k.isClassSatisfiable(chains[1][3]);
                seen[1] = order.incrementAndGet();
            });
            asker.start();
            // the asker waits on the monitor however long the classifier takes
            asker.join(200);
            release.countDown();
            classifier.join(60000);
            asker.join(60000);
            assertEquals(1, seen[0], "the classification ends first");
            assertEquals(2, seen[1], "the ask ran after it");
        }
    }
}
