package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;

import org.junit.jupiter.api.Test;

/**
 * The thread count through the bridge: set, read back, refused when negative,
 * and the same taxonomy (and one progress count on the calling thread) on
 * four threads as on one.
 */
class ThreadsTest {
    @Test
    void theCountIsSetReadBackAndNeverNegative() {
        try (Kerrow k = new Kerrow()) {
            assertEquals(1, k.getThreads(), "the calling thread alone by default");
            k.setThreads(4);
            assertEquals(4, k.getThreads());
            k.setThreads(0);
            assertEquals(0, k.getThreads(), "0: every core");
            KerrowException e = assertThrows(KerrowException.class, () -> k.setThreads(-1));
            assertTrue(e.getMessage().contains("negative"), e.getMessage());
            assertEquals(0, k.getThreads(), "a refused count changes nothing");
            k.clearKernel();
            assertEquals(0, k.getThreads(), "options outlive a cleared knowledge base");
        }
    }

    /** every class of a classified knowledge base with its equivalents and direct parents */
    private static Map<String, String> taxonomy(Path lisp, int threads, RecordingMonitor monitor) throws IOException {
        try (Kerrow k = new Kerrow()) {
            k.setThreads(threads);
            LispKb kb = new LispKb(k);
            kb.load(lisp);
            Support.Names names = new Support.Names(k).addAll(kb.classes);
            k.setProgressMonitor(monitor);
            k.classify();
            Map<String, String> out = new TreeMap<>();
            for (Map.Entry<String, ClassPointer> e : kb.classes.entrySet()) {
                Set<String> equivalents = names.flat(k.askEquivalentClasses(e.getValue()));
                out.put(e.getKey(), equivalents + " < " + names.groups(k.askSuperClasses(e.getValue(), true)));
            }
            return out;
        }
    }

    @Test
    void fourThreadsGiveTheTaxonomyOfOne() throws IOException {
        Path dl98 = PeopleTaxonomyTest.corpus();
        // people: a plain tree; veda-all: equivalent and unsatisfiable classes; modkit: 500 subsumptions
        for (String name : List.of("people", "veda-all", "modkit")) {
            Path lisp = dl98.resolve(name + ".lisp");
            assumeTrue(Files.exists(lisp), "SKIPPED: the DL'98 corpus is absent (" + lisp + ")");
            RecordingMonitor serialProgress = new RecordingMonitor(false);
            RecordingMonitor parallelProgress = new RecordingMonitor(false);
            Map<String, String> serial = taxonomy(lisp, 1, serialProgress);
            assertEquals(serial, taxonomy(lisp, 4, parallelProgress), name);
            assertEquals(serialProgress.started, parallelProgress.started, name + ": one classification started");
            assertEquals(1, parallelProgress.finished, name);
            assertEquals(new TreeSet<>(serialProgress.classes), new TreeSet<>(parallelProgress.classes),
                name + ": every class reported");
            assertEquals(serialProgress.classes.size(), parallelProgress.classes.size(), name + ": each once");
        }
    }

    @Test
    void aTimeOutStopsEightThreads() {
        try (Kerrow k = new Kerrow()) {
            k.setThreads(8);
            ClassPointer[] holes = new ClassPointer[10];
            for (int i = 0; i < holes.length; i++) {
                holes[i] = k.getNamedClass("H" + i);
            }
            // eleven r-successors in ten holes, one in each at most: minutes of work
            ObjectPropertyPointer r = k.getObjectProperty("r");
            ClassPointer[] parts = new ClassPointer[holes.length + 2];
            parts[0] = k.getObjectAtLeast(11, r, k.getThing());
            parts[1] = k.getObjectAll(r, k.getConceptOr(holes.clone()));
            for (int i = 0; i < holes.length; i++) {
                parts[i + 2] = k.getObjectAtMost(1, r, holes[i]);
            }
            k.tellEquivalentClass(k.getNamedClass("P"), k.getConceptAnd(parts));
            k.setTimeout(300);
            long start = System.nanoTime();
            assertThrows(KerrowTimeoutException.class, k::classify);
            double seconds = (System.nanoTime() - start) / 1e9;
            assertTrue(seconds < 2, "stopped after " + seconds + " s");
        }
    }
}
