package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.Test;

/**
 * Several threads using one or several reasoners at once: reasoners share
 * nothing, and a reasoner used by several threads takes their calls one at a
 * time, so every answer stays right.
 */
class ThreadingTest {
    private static final int ROUNDS = 30;

    /** tells a chain C0 < C1 < ... < Cn-1 with a defined class and checks it */
    private static void chainRound(Kerrow k, String prefix, int n) {
        ClassPointer[] c = new ClassPointer[n];
        for (int i = 0; i < n; i++) {
            c[i] = k.getNamedClass(prefix + i);
        }
        ObjectPropertyPointer r = k.getObjectProperty(prefix + "r");
        for (int i = 0; i + 1 < n; i++) {
            k.tellSubClassOf(c[i + 1], c[i]);
        }
        ClassPointer some = k.getNamedClass(prefix + "Some");
        k.tellEquivalentClass(some, k.getObjectSome(r, c[n - 1]));
        k.classify();
        Support.Names names = new Support.Names(k);
        for (int i = 0; i < n; i++) {
            names.add("C" + i, c[i]);
        }
        names.add("Some", some);
        for (int i = 1; i < n; i++) {
            assertEquals(Support.groupsOf("C" + (i - 1)), names.groups(k.askSuperClasses(c[i], true)));
            assertEquals(true, k.isClassSubsumedBy(c[i], c[0]));
            assertEquals(false, k.isClassSubsumedBy(c[0], c[i]));
        }
        assertEquals(Support.groupsOf("Thing"), names.groups(k.askSuperClasses(some, true)));
        assertEquals(n, k.askSuperClasses(c[n - 1], false).length, "n-1 named ancestors and Thing");
        k.clearKernel();
    }

    private static void runAll(List<Callable<Void>> jobs) throws Exception {
        ExecutorService pool = Executors.newFixedThreadPool(jobs.size());
        try {
            List<Future<Void>> results = new ArrayList<>();
            for (Callable<Void> job : jobs) {
                results.add(pool.submit(job));
            }
            for (Future<Void> f : results) {
                f.get(120, TimeUnit.SECONDS);	// rethrows a failed assertion
            }
        } finally {
            pool.shutdownNow();
        }
    }

    @Test
    void twoReasonersInTwoThreads() throws Exception {
        Kerrow first = new Kerrow();
        Kerrow second = new Kerrow();
        CyclicBarrier start = new CyclicBarrier(2);
        try {
            List<Callable<Void>> jobs = new ArrayList<>();
            for (Kerrow k : List.of(first, second)) {
                String prefix = k == first ? "a" : "b";
                jobs.add(() -> {
                    start.await();
                    for (int round = 0; round < ROUNDS; round++) {
                        chainRound(k, prefix, 6 + round % 5);
                    }
                    return null;
                });
            }
            runAll(jobs);
        } finally {
            first.close();
            second.close();
        }
    }

    @Test
    void twoThreadsAskingOneReasoner() throws Exception {
        Kerrow k = new Kerrow();
        try {
            int n = 12;
            ClassPointer[] c = new ClassPointer[n];
            for (int i = 0; i < n; i++) {
                c[i] = k.getNamedClass("C" + i);
            }
            for (int i = 0; i + 1 < n; i++) {
                k.tellSubClassOf(c[i + 1], c[i]);
            }
            ObjectPropertyPointer r = k.getObjectProperty("r");
            CyclicBarrier start = new CyclicBarrier(2);
            List<Callable<Void>> jobs = new ArrayList<>();
            for (int t = 0; t < 2; t++) {
                int offset = t;
                jobs.add(() -> {
                    start.await();
                    for (int round = 0; round < ROUNDS * 5; round++) {
                        int i = 1 + (round + offset) % (n - 1);
                        ClassPointer[][] parents = k.askSuperClasses(c[i], true);
                        assertEquals(1, parents.length);
                        assertEquals(c[i - 1], parents[0][0]);
                        assertEquals(i + 1, k.askSuperClasses(c[i], false).length);
                        assertEquals(true, k.isClassSubsumedBy(k.getNamedClass("C" + i), c[0]));
                        // complex queries replace the kernel's one cached query
                        ClassPointer q = k.getConceptAnd(c[i], k.getObjectSome(r, c[0]));
                        assertEquals(c[i], k.askSuperClasses(q, true)[0][0]);
                        // an argument list built by hand is guarded by the same lock
                        ClassPointer u;
                        synchronized (k) {
                            k.initArgList();
                            k.addArg(c[i]);
                            k.addArg(c[i - 1]);
                            k.closeArgList();
                            u = k.getConceptOr();
                        }
                        assertEquals(c[i - 1], k.askEquivalentClasses(u)[0]);
                    }
                    return null;
                });
            }
            runAll(jobs);
        } finally {
            k.close();
        }
    }
}
