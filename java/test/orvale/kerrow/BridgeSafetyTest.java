package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static orvale.kerrow.Support.assertRaises;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Calls no caller can crash: pointers of other objects or of a cleared or closed one, odd names, huge counts. */
class BridgeSafetyTest {
    private static final String XSD = "http://www.w3.org/2001/XMLSchema#";
    private static final String STALE =
        "Kerrow Kernel: the pointer is stale: it was made before the last clearKernel() of its Kerrow object";
    private static final String FOREIGN = "Kerrow Kernel: the pointer was made by another Kerrow object";

    private Kerrow k;

    @BeforeEach
    void open() {
        k = new Kerrow();
    }

    @AfterEach
    void close() {
        k.close();
    }

    /** every kind of call that reads a pointer: copies, recorded trees, facets, argument lists, names */
    private static List<Executable> callsWith(Kerrow x, ClassPointer c, ObjectPropertyPointer r,
                                              IndividualPointer i, DataTypeFacet f) {
        return List.of(
            () -> x.getConceptNot(c), () -> x.getObjectSome(r, x.getThing()), () -> x.getInverseProperty(r),
            () -> x.tellSubClassOf(c, x.getThing()), () -> x.tellTransitiveObjectProperty(r),
            () -> x.tellIndividualType(i, x.getThing()), () -> x.isClassSatisfiable(c),
            () -> x.isClassSubsumedBy(x.getThing(), c), () -> x.askSuperClasses(c, true),
            () -> x.askEquivalentClasses(c), () -> x.askSameAs(i), () -> x.isObjectPropertyFunctional(r),
            () -> x.getRestrictedDataType(x.getBuiltInDataType(XSD + "integer"), f), () -> x.getName(c),
            () -> {
                x.initArgList();
                x.addArg(c);
            });
    }

    /** the pointers callsWith needs, made by X */
    private static Object[] pointersOf(Kerrow x) {
        DataValuePointer five = x.getDataValue("5", x.getBuiltInDataType(XSD + "integer"));
        return new Object[] {
            x.getConceptAnd(x.getNamedClass("A"), x.getNamedClass("B")), x.getObjectProperty("r"),
            x.getIndividual("i"), x.getMinInclusiveFacet(five)};
    }

    private static List<Executable> callsWith(Kerrow x, Object[] p) {
        return callsWith(x, (ClassPointer) p[0], (ObjectPropertyPointer) p[1], (IndividualPointer) p[2],
                         (DataTypeFacet) p[3]);
    }

    /** the knowledge base of K still answers: A under B, nothing else */
    private static void stillWorks(Kerrow x) {
        ClassPointer a = x.getNamedClass("A");
        ClassPointer b = x.getNamedClass("B");
        x.tellSubClassOf(a, b);
        assertTrue(x.isClassSubsumedBy(a, b));
        assertFalse(x.isClassSubsumedBy(b, a));
        assertEquals("A", x.getName(x.askSubClasses(b, true)[0][0]));
    }

    @Test
    void pointersFromBeforeClearKernelAreRefused() {
        Object[] old = pointersOf(k);
        ClassPointer oldA = k.getNamedClass("A");
        ClassPointer[][] answer = k.askSuperClasses(oldA, false);
        k.clearKernel();
        assertNotEquals(oldA, k.getNamedClass("A"), "the A of another knowledge base");
        // the new generation reuses the freed memory: the old addresses may name new trees now
        for (int n = 0; n < 200; n++) {
            k.getConceptAnd(k.getNamedClass("A" + n), k.getNamedClass("B"));
        }
        for (Executable call : callsWith(k, old)) {
            assertRaises(KerrowException.class, STALE, call);
        }
        assertRaises(KerrowException.class, STALE, () -> k.getConceptNot(answer[0][0]));
        k.closeArgList();
        stillWorks(k);
    }

    @Test
    void pointersOfAnotherObjectAreRefused() {
        Kerrow other = new Kerrow();
        Object[] theirs = pointersOf(other);
        assertNotEquals(other.getNamedClass("A"), k.getNamedClass("A"));
        other.tellSubClassOf(other.getNamedClass("A"), other.getNamedClass("B"));
        for (Executable call : callsWith(k, theirs)) {
            assertRaises(KerrowException.class, FOREIGN, call);
        }
        // nothing reached either knowledge base
        k.closeArgList();
        stillWorks(k);
        assertTrue(other.isClassSubsumedBy(other.getNamedClass("A"), other.getNamedClass("B")));
        other.close();
    }

    @Test
    void pointersOfAClosedObjectAreRefused() {
        Kerrow gone = new Kerrow();
        Object[] theirs = pointersOf(gone);
        gone.close();
        // the freed memory is used again by this object's new trees
        for (int n = 0; n < 200; n++) {
            k.getConceptAnd(k.getNamedClass("A" + n), k.getNamedClass("B"));
        }
        for (Executable call : callsWith(k, theirs)) {
            assertRaises(KerrowException.class, FOREIGN, call);
        }
        for (Executable call : callsWith(gone, theirs)) {
            assertRaises(KerrowException.class, "Uninitialized Kerrow kernel found", call);
        }
        k.closeArgList();
        stillWorks(k);
    }

    @Test
    void aPointerWhoseAddressWasNeverHandedOutIsRefused() {
        ClassPointer a = k.getNamedClass("A");
        ClassPointer forged = Support.retyped(a, new ClassPointer());
        forged.node = a.node + 8;
        DataTypeFacet facet = (DataTypeFacet) pointersOf(k)[3];
        facet.node += 8;
        // a tree where a facet is expected and the reverse
        DataTypeFacet treeAsFacet = (DataTypeFacet) pointersOf(k)[3];
        treeAsFacet.node = a.node;
        ClassPointer facetAsTree = Support.retyped(a, new ClassPointer());
        facetAsTree.node = ((DataTypeFacet) pointersOf(k)[3]).node;
        String message = "Kerrow Kernel: the pointer was not made by this Kerrow object";
        assertRaises(KerrowException.class, message, () -> k.getConceptNot(forged));
        assertRaises(KerrowException.class, message, () -> k.isClassSatisfiable(forged));
        assertRaises(KerrowException.class, message, () -> k.isClassSatisfiable(facetAsTree));
        for (DataTypeFacet f : List.of(facet, treeAsFacet)) {
            assertRaises(KerrowException.class, message,
                         () -> k.getRestrictedDataType(k.getBuiltInDataType(XSD + "integer"), f));
        }
        stillWorks(k);
    }

    /** names JNI's own UTF form would mangle: NUL, characters beyond the BMP, a lone surrogate */
    private static final String[] ODD_NAMES = {
        "A\u0000B", "\u0000", "\uD83D\uDE00 smile", "\uD800alone", "tail\uDC00", "Gr\u00FC\u00DFe \u65E5\u672C",
        "\uD834\uDD1E\u0000\uD834\uDD1E",
    };

    @Test
    void oddNamesRoundTripThroughTellsAndAsks() {
        ClassPointer top = k.getNamedClass("Top");
        ObjectPropertyPointer topR = k.getObjectProperty("topR");
        Set<Long> ids = new java.util.HashSet<>();
        for (String name : ODD_NAMES) {
            ClassPointer c = k.getNamedClass(name);
            IndividualPointer i = k.getIndividual(name);
            ObjectPropertyPointer r = k.getObjectProperty(name);
            DataPropertyPointer d = k.getDataProperty(name);
            for (EntityPointer p : List.of(c, i, r, d)) {
                assertEquals(name, k.getName(p));
            }
            assertTrue(ids.add(c.getId()), "a distinct class for " + name);
            k.tellSubClassOf(c, top);
            k.tellIndividualType(i, c);
            k.tellSubObjectProperties(r, topR);
        }
        // "A\0B" is not "A": NUL does not end a name
        assertNotEquals(k.getNamedClass("A").getId(), k.getNamedClass("A\u0000B").getId());
        assertEquals(new TreeSet<>(List.of(ODD_NAMES)), namesOf(k.askSubClasses(top, true)));
        assertEquals(new TreeSet<>(List.of(ODD_NAMES)), namesOf(k.askSubObjectProperties(topR, true)));
        Set<String> instances = new TreeSet<>();
        for (IndividualPointer i : k.askInstances(top)) {
            instances.add(k.getName(i));
        }
        assertEquals(new TreeSet<>(List.of(ODD_NAMES)), instances);
        for (String name : ODD_NAMES) {
            ClassPointer[][] types = k.askIndividualTypes(k.getIndividual(name), true);
            assertEquals(Set.of(name), namesOf(types));
        }
        assertNull(k.getName(k.getThing()));
        assertNull(k.getName(k.getConceptNot(top)));
    }

    private Set<String> namesOf(EntityPointer[][] groups) {
        Set<String> out = new TreeSet<>();
        for (EntityPointer[] group : groups) {
            for (EntityPointer p : group) {
                out.add(k.getName(p));
            }
        }
        return out;
    }

    @Test
    void progressMonitorGetsOddNamesWhole() {
        List<String> told = new ArrayList<>();
        for (String name : ODD_NAMES) {
            // defined classes, so that classification tests each
            Support.list(k, k.getNamedClass(name), k.getObjectSome(k.getObjectProperty("r"), k.getNamedClass(name + "!")));
            k.tellEquivalentClass();
            told.add(name);
            told.add(name + "!");
        }
        RecordingMonitor monitor = new RecordingMonitor(false);
        k.setProgressMonitor(monitor);
        k.classify();
        assertEquals(new TreeSet<>(told), new TreeSet<>(monitor.classes));
    }

    @Test
    void hugeCardinalitiesAreAnsweredOrRefusedWithTheirCause() {
        ClassPointer a = k.getNamedClass("A");
        ClassPointer b = k.getNamedClass("B");
        ClassPointer c = k.getNamedClass("C");
        ObjectPropertyPointer r = k.getObjectProperty("r");
        ObjectPropertyPointer s = k.getObjectProperty("s");
        int big = Integer.MAX_VALUE;
        int large = 1 << 24;
        ClassPointer exactly = k.getObjectExact(large, s, b);
        k.tellSubClassOf(c, exactly);
        // nothing bounds r from above: one successor stands for all of them
        ClassPointer many = k.getObjectAtLeast(big, r, b);
        assertTrue(k.isClassSatisfiable(many));
        assertTrue(k.isClassSubsumedBy(many, k.getObjectAtLeast(large, r, k.getThing())));
        // the arithmetic alone refutes this, without a successor made
        assertFalse(k.isClassSatisfiable(Support.and(k, k.getObjectAtLeast(big, s, b), k.getObjectAtMost(large, s, k.getThing()))));
        // the one that needs 2^24 distinct successors: the ask says why it cannot answer
        String cause = "Number restriction (at-least 16777216 s ...) needs more successors than the completion graph can hold (100000)";
        assertRaises(KerrowException.class, "Kerrow Kernel: error during isClassSatisfiable processing: " + cause,
                     () -> k.isClassSatisfiable(c));
        assertRaises(KerrowException.class, "Kerrow Kernel: error during isClassSubsumedBy processing: " + cause,
                     () -> k.isClassSubsumedBy(c, a));
        // other questions are still answered
        assertTrue(k.isClassSatisfiable(a));
        assertFalse(k.isClassSubsumedBy(a, b));
        assertRaises(KerrowException.class, "Kerrow Kernel: error during classify processing: " + cause, k::classify);
    }

    @Test
    void anIndividualWithTooManySuccessorsNamesTheCauseInEveryAsk() {
        ClassPointer b = k.getNamedClass("B");
        ObjectPropertyPointer s = k.getObjectProperty("s");
        k.tellIndividualType(k.getIndividual("i"), k.getObjectExact(1 << 24, s, b));
        String cause = "Number restriction (at-least 16777216 s ...) needs more successors than the completion graph can hold (100000)";
        assertRaises(KerrowException.class, "Kerrow Kernel: error during isKBConsistent processing: " + cause,
                     k::isKBConsistent);
        assertRaises(KerrowException.class, "Kerrow Kernel: error during isClassSatisfiable processing: " + cause,
                     () -> k.isClassSatisfiable(b));
        assertRaises(KerrowException.class, "Kerrow Kernel: error during askSuperClasses processing: " + cause,
                     () -> k.askSuperClasses(b, true));
    }
}
