package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static orvale.kerrow.Support.groupsOf;

import java.util.List;
import java.util.Set;
import java.util.TreeSet;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Classification progress reported to Java monitors, and cancellation. */
class ProgressMonitorTest {
    private Kerrow k;
    private ClassPointer a;
    private ClassPointer b;
    private ClassPointer c;
    private Support.Names names;

    @BeforeEach
    void tell() {
        k = new Kerrow();
        a = k.getNamedClass("A");
        b = k.getNamedClass("B");
        c = k.getNamedClass("C");
        // C is defined, so classification has to test it
        k.tellSubClassOf(a, b);
        Support.list(k, c, Support.and(k, b, k.getObjectSome(k.getObjectProperty("r"), k.getThing())));
        k.tellEquivalentClass();
        names = new Support.Names(k).add("A", a).add("B", b).add("C", c);
    }

    @AfterEach
    void close() {
        k.close();
    }

    @Test
    void monitorReceivesTheClassificationCallbacks() {
        RecordingMonitor m = new RecordingMonitor(false);
        k.setProgressMonitor(m);
        k.classify();
        assertEquals(List.of(3), m.started, "three told classes to classify");
        assertEquals(1, m.finished);
        assertTrue(m.polls >= 1, "cancellation is asked");
        assertEquals(Set.of("A", "B", "C"), new TreeSet<>(m.classes));
        assertEquals(3, m.classes.size(), "each class once: " + m.classes);
        assertTrue(m.polls <= 3, "asked at most once per entry: " + m.polls);
        assertEquals(groupsOf("B"), names.groups(k.askSuperClasses(a, true)));
        // nothing more is reported once classified, nor during realisation
        int before = m.calls();
        k.realise();
        k.classify();
        assertEquals(before, m.calls());
    }

    @Test
    void cancellingMonitorStopsTheClassification() {
        RecordingMonitor cancel = new RecordingMonitor(true);
        k.setProgressMonitor(cancel);
        KerrowException e = assertThrows(KerrowException.class, k::classify);
        assertTrue(e.getMessage().startsWith("Kerrow Kernel: error during classify processing"), e.getMessage());
        assertEquals(1, cancel.finished, "finished is reported after a cancellation too");
        assertEquals(List.of(), cancel.classes, "cancelled before the first class");
        // a later classification with a patient monitor completes
        RecordingMonitor patient = new RecordingMonitor(false);
        k.setProgressMonitor(patient);
        k.classify();
        assertEquals(1, patient.finished);
        assertEquals(groupsOf("B"), names.groups(k.askSuperClasses(a, true)));
        assertEquals(groupsOf("B"), names.groups(k.askSuperClasses(c, true)));
    }

    @Test
    void secondMonitorReplacesTheFirst() {
        RecordingMonitor first = new RecordingMonitor(false);
        RecordingMonitor second = new RecordingMonitor(false);
        k.setProgressMonitor(first);
        k.setProgressMonitor(second);
        k.classify();
        assertEquals(0, first.calls());
        assertEquals(1, second.finished);
    }

    @Test
    void clearKernelDropsTheMonitor() {
        RecordingMonitor m = new RecordingMonitor(false);
        k.setProgressMonitor(m);
        k.clearKernel();
        k.tellSubClassOf(k.getNamedClass("X"), k.getNamedClass("Y"));
        k.classify();
        assertEquals(0, m.calls());
    }

    @Test
    void exceptionOfTheMonitorReachesTheCaller() {
        IllegalStateException boom = new IllegalStateException("monitor failed");
        k.setProgressMonitor(new RecordingMonitor(false) {
            @Override
            public void setCurrentClass(String name) {
                throw boom;
            }
        });
        IllegalStateException e = assertThrows(IllegalStateException.class, k::classify);
        assertSame(boom, e);
        // the reasoner is still usable
        k.setProgressMonitor(new RecordingMonitor(false));
        k.classify();
        assertEquals(groupsOf("B"), names.groups(k.askSuperClasses(a, true)));
    }

    @Test
    void monitorInstalledOnOneThreadServesAnother() throws Exception {
        RecordingMonitor m = new RecordingMonitor(false);
        k.setProgressMonitor(m);
        Thread worker = new Thread(k::classify);
        worker.start();
        worker.join(60_000);
        assertEquals(List.of(3), m.started);
        assertEquals(Set.of("A", "B", "C"), new TreeSet<>(m.classes));
        assertEquals(1, m.finished);
    }

    @Test
    void manyClassesInOneCall() {
        Kerrow x = new Kerrow();
        try {
            int n = 600;
            ClassPointer[] c = new ClassPointer[n];
            for (int i = 0; i < n; i++) {
                c[i] = x.getNamedClass("N" + i);
            }
            // a binary tree: N(i) under N((i-1)/2)
            for (int i = 1; i < n; i++) {
                x.tellSubClassOf(c[i], c[(i - 1) / 2]);
            }
            RecordingMonitor m = new RecordingMonitor(false);
            x.setProgressMonitor(m);
            x.classify();
            assertEquals(n, new TreeSet<>(m.classes).size());
            // every descendant in its own group, and the group of Nothing
            assertEquals(n, x.askSubClasses(c[0], false).length);
            assertEquals(n + 1, x.askSubClasses(x.getThing(), false).length);
            assertEquals(2, x.askSubClasses(c[0], true).length);
            // the deepest class has all of its path to the root above it
            int depth = 0;
            for (int i = n - 1; i > 0; i = (i - 1) / 2) {
                depth++;
            }
            assertEquals(depth + 1, x.askSuperClasses(c[n - 1], false).length);
        } finally {
            x.close();
        }
    }

    @Test
    void nonAsciiNamesReachTheMonitorIntact() {
        Kerrow x = new Kerrow();
        try {
            ClassPointer cafe = x.getNamedClass("caf\u00e9");
            ClassPointer tree = x.getNamedClass("\u6728");
            x.tellSubClassOf(cafe, x.getNamedClass("Z"));
            x.tellSubClassOf(tree, x.getNamedClass("Z"));
            RecordingMonitor m = new RecordingMonitor(false);
            x.setProgressMonitor(m);
            x.classify();
            assertEquals(Set.of("caf\u00e9", "\u6728", "Z"), new TreeSet<>(m.classes));
            assertEquals(3, m.classes.size(), "each class once: " + m.classes);
        } finally {
            x.close();
        }
    }
}
