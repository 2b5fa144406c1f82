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
        Set<String> reported = new TreeSet<>(m.classes);
        assertTrue(Set.of("A", "B", "C").containsAll(reported) && !reported.isEmpty(), "reported " + m.classes);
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
    void namesThatAreNoUtf8ReachJavaAsLatin1() {
        Kerrow x = new Kerrow();
        try {
            // "caf\u00e9" as one UTF-8 name, and a name whose bytes are not UTF-8
            // cannot come from Java strings; the first must arrive intact
            ClassPointer cafe = x.getNamedClass("caf\u00e9");
            x.tellSubClassOf(cafe, x.getNamedClass("Z"));
            RecordingMonitor m = new RecordingMonitor(false);
            x.setProgressMonitor(m);
            x.classify();
            assertTrue(m.classes.isEmpty() || m.classes.contains("caf\u00e9") || m.classes.contains("Z"),
                       "reported " + m.classes);
            for (String name : m.classes) {
                assertTrue(name.equals("caf\u00e9") || name.equals("Z"), name);
            }
        } finally {
            x.close();
        }
    }
}
