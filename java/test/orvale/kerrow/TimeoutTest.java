package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.concurrent.atomic.AtomicBoolean;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/**
 * Time-outs and interruption through the bridge: a question that would take
 * minutes stops with KerrowTimeoutException (or KerrowInterruptedException),
 * and the same reasoner answers the next questions right.
 *
 * <p>The hard class is a pigeonhole: P10 has 11 r-successors in 10 holes, at
 * most one in each, so it is unsatisfiable, and the tableau takes minutes to
 * see it. P3 is the same at a size answered at once; S3 (three in three) is
 * satisfiable.
 */
class TimeoutTest {
    private static ClassPointer pigeons(Kerrow k, String name, int pigeons, ClassPointer[] holes, int n) {
        ObjectPropertyPointer r = k.getObjectProperty("r");
        ClassPointer[] parts = new ClassPointer[n + 2];
        parts[0] = k.getObjectAtLeast(pigeons, r, k.getThing());
        ClassPointer[] someHole = new ClassPointer[n];
        System.arraycopy(holes, 0, someHole, 0, n);
        parts[1] = k.getObjectAll(r, k.getConceptOr(someHole));
        for (int i = 0; i < n; i++) {
            parts[i + 2] = k.getObjectAtMost(1, r, holes[i]);
        }
        ClassPointer c = k.getNamedClass(name);
        k.tellEquivalentClass(c, k.getConceptAnd(parts));
        return c;
    }

    /** a reasoner with P10, P3 and S3 told */
    private static Kerrow hardReasoner() {
        Kerrow k = new Kerrow();
        ClassPointer[] holes = new ClassPointer[10];
        for (int i = 0; i < holes.length; i++) {
            holes[i] = k.getNamedClass("H" + i);
        }
        pigeons(k, "P10", 11, holes, 10);
        pigeons(k, "P3", 4, holes, 3);
        pigeons(k, "S3", 3, holes, 3);
        return k;
    }

    private static void expectRightAnswers(Kerrow k) {
        assertFalse(k.isClassSatisfiable(k.getNamedClass("P3")));
        assertTrue(k.isClassSatisfiable(k.getNamedClass("S3")));
    }

    /** the hard questions, each of which the deadline or the interrupt must stop */
    private static Executable[] hardCalls(Kerrow k) {
        return new Executable[] {
            () -> k.isClassSatisfiable(k.getNamedClass("P10")),
            () -> k.isClassSubsumedBy(k.getNamedClass("P10"), k.getNamedClass("H0")),
            () -> k.classify(),
        };
    }

    @Test
    void aTimeoutStopsEachHardCallAndTheReasonerGoesOn() throws Throwable {
        try (Kerrow k = hardReasoner()) {
            assertEquals(0, k.getTimeout());
            k.setTimeout(300);
            assertEquals(300, k.getTimeout());
            for (Executable call : hardCalls(k)) {
                long start = System.nanoTime();
                KerrowTimeoutException e = assertThrows(KerrowTimeoutException.class, call);
                double seconds = (System.nanoTime() - start) / 1e9;
                assertTrue(seconds < 0.45, "stopped after " + seconds + " s");
                assertTrue(e.getMessage().contains("time-out"), e.getMessage());
                expectRightAnswers(k);
            }
            k.setTimeout(0);
            expectRightAnswers(k);
        }
    }

    @Test
    void aTimeoutIsAKerrowException() {
        try (Kerrow k = hardReasoner()) {
            k.setTimeout(100);
            assertThrows(KerrowException.class, () -> k.isClassSatisfiable(k.getNamedClass("P10")));
            assertThrows(KerrowException.class, () -> k.setTimeout(-1));
            assertEquals(100, k.getTimeout());
        }
    }

    @Test
    void interruptFromAnotherThreadStopsEachHardCall() throws Throwable {
        try (Kerrow k = hardReasoner()) {
            for (Executable call : hardCalls(k)) {
                AtomicBoolean done = new AtomicBoolean(false);
                // an interrupt before the call has started reaches no call: repeat it
                Thread interrupter = new Thread(() -> {
                    while (!done.get()) {
                        try {
                            Thread.sleep(20);
                        } catch (InterruptedException e) {
                            return;
                        }
                        k.interrupt();
                    }
                });
                interrupter.start();
                long start = System.nanoTime();
                try {
                    assertThrows(KerrowInterruptedException.class, call);
                } finally {
                    done.set(true);
                    interrupter.join();
                }
                assertTrue((System.nanoTime() - start) / 1e9 < 5, "the interrupt stops the call");
                expectRightAnswers(k);
            }
        }
    }

    @Test
    void anInterruptWithNoCallRunningStopsNothing() {
        try (Kerrow k = hardReasoner()) {
            k.interrupt();
            expectRightAnswers(k);
        }
        // nor on a reasoner without a kernel
        new Kerrow(false).interrupt();
    }

    @Test
    void interruptsRacingWithCloseReachNoDeletedKernel() throws Exception {
        for (int round = 0; round < 20; round++) {
            Kerrow k = hardReasoner();
            AtomicBoolean done = new AtomicBoolean(false);
            Thread interrupter = new Thread(() -> {
                while (!done.get()) {
                    k.interrupt();
                }
            });
            interrupter.start();
            k.close();
            k.interrupt();
            done.set(true);
            interrupter.join();
            assertFalse(k.hasKernel());
        }
    }
}
