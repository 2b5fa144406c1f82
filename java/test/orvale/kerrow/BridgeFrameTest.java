package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static orvale.kerrow.Support.and;
import static orvale.kerrow.Support.assertRaises;
import static orvale.kerrow.Support.groupsOf;
import static orvale.kerrow.Support.or;

import java.util.HashSet;
import java.util.List;
import java.util.Set;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Pointer objects and their ids, the life cycle, and the errors of the frame. */
class BridgeFrameTest {
    private Kerrow k;

    @BeforeEach
    void open() {
        k = new Kerrow();
    }

    @AfterEach
    void close() {
        k.close();
    }

    @Test
    void namedEntitiesKeepTheirIdAcrossCalls() {
        ClassPointer a1 = k.getNamedClass("A");
        ClassPointer a2 = k.getNamedClass("A");
        assertNotEquals(a1.node, a2.node, "every call makes a new tree");
        assertEquals(a1.getId(), a2.getId());
        assertEquals(a1, a2);
        assertEquals(a1.hashCode(), a2.hashCode());
        assertEquals(1, new HashSet<>(List.of(a1, a2)).size());

        IndividualPointer ia = k.getIndividual("A");
        assertNotEquals(a1.getId(), ia.getId(), "a class and an individual of one name are two entities");
        assertNotEquals(k.getNamedClass("B").getId(), a1.getId());
        ObjectPropertyPointer r = k.getObjectProperty("r");
        assertEquals(r, k.getObjectProperty("r"));
        for (EntityPointer p : List.of(a1, ia, r, k.getDataProperty("d"))) {
            assertTrue(p.getId() != 0 && p.getId() != 1 && p.getId() != -1, "named id " + p.getId());
        }
    }

    @Test
    void idsOfConstantsAndExpressions() {
        ClassPointer a = k.getNamedClass("A");
        ObjectPropertyPointer r = k.getObjectProperty("r");
        Object[][] table = {
            {k.getThing(), 1L},
            {k.getNothing(), -1L},
            {k.getDataTop(), 1L},
            {k.getConceptNot(k.getThing()), -1L},
            {k.getConceptNot(k.getNothing()), 1L},
            {and(k, a, k.getNamedClass("B")), 0L},
            {or(k, a, k.getNamedClass("B")), 0L},
            {k.getObjectSome(r, a), 0L},
            // at least 0 of anything is everything
            {k.getObjectAtLeast(0, r, a), 1L},
            {k.getObjectAtMost(0, r, a), 0L},
            {k.getInverseProperty(k.getInverseProperty(r)), r.getId()},
            {k.getInverseProperty(r), 0L},
        };
        for (Object[] row : table) {
            assertEquals(row[1], ((EntityPointer) row[0]).getId(), "id of " + row[0]);
        }
        // unnamed pointers are equal only to themselves
        ClassPointer c1 = k.getObjectSome(r, a);
        ClassPointer c2 = k.getObjectSome(r, a);
        assertNotEquals(c1, c2);
        assertEquals(c1, c1);
    }

    @Test
    void atMostZeroIsTheUniversalRestrictionOfTheComplement() {
        ClassPointer a = k.getNamedClass("A");
        ObjectPropertyPointer r = k.getObjectProperty("r");
        ClassPointer atMost0 = k.getObjectAtMost(0, r, a);
        ClassPointer allNotA = k.getObjectAll(r, k.getConceptNot(a));
        assertEquals(true, k.isClassEquivalentTo(atMost0, allNotA));
        assertEquals(false, k.isClassSatisfiable(and(k, atMost0, k.getObjectSome(r, a))));
    }

    /** a reasoner object whose kernel was deleted */
    private static Kerrow deleted() {
        Kerrow d = new Kerrow();
        d.deleteKernel();
        return d;
    }

    @Test
    void everyKernelCallOnAnObjectWithoutKernelIsRefused() {
        Kerrow fresh = new Kerrow(false);
        assertEquals(false, fresh.hasKernel());
        Kerrow gone = deleted();
        assertEquals(false, gone.hasKernel());
        ClassPointer a = k.getNamedClass("A");
        ObjectPropertyPointer r = k.getObjectProperty("r");
        IndividualPointer i = k.getIndividual("i");
        for (Kerrow x : List.of(fresh, gone)) {
            List<Executable> calls = List.of(
                () -> x.getNamedClass("A"), () -> x.getThing(), () -> x.getConceptAnd(),
                () -> x.getConceptNot(a), () -> x.getObjectSome(r, a), () -> x.getInverseProperty(r),
                () -> x.getBuiltInDataType("http://www.w3.org/2001/XMLSchema#string"),
                x::initArgList, () -> x.addArg(a), x::closeArgList, () -> x.tellSubClassOf(a, a),
                () -> x.tellIndividualType(i, a), x::tellDisjointClasses, () -> x.tellTransitiveObjectProperty(r),
                x::isKBConsistent, x::classify, x::realise, () -> x.isClassSatisfiable(a),
                () -> x.askSuperClasses(a, true), () -> x.askInstances(a),
                () -> x.isObjectPropertyFunctional(r), x::clearKernel, x::deleteKernel,
                () -> x.setProgressMonitor(new RecordingMonitor(false)));
            for (Executable call : calls) {
                assertRaises(KerrowException.class, "Uninitialized Kerrow kernel found", call);
            }
            x.close();	// nothing left to delete: no error
        }
    }

    @Test
    void deleteKernelLeavesNoDanglingKernel() {
        Kerrow other = new Kerrow();
        ClassPointer a = other.getNamedClass("A");
        ClassPointer mine = k.getNamedClass("A");
        ClassPointer b = k.getNamedClass("B");
        ClassPointer c = k.getNamedClass("C");
        other.deleteKernel();
        assertRaises(KerrowException.class, "Uninitialized Kerrow kernel found", () -> other.getNamedClass("A"));
        assertRaises(KerrowException.class, "Uninitialized Kerrow kernel found", other::deleteKernel);
        // the remaining reasoner is untouched
        k.tellSubClassOf(b, c);
        assertEquals(true, k.isClassSubsumedBy(b, c));
        assertEquals(false, k.isClassSubsumedBy(mine, c));
        assertNotSame(a, mine);
    }

    @Test
    void clearKernelEmptiesTheKnowledgeBase() {
        ClassPointer a = k.getNamedClass("A");
        ClassPointer b = k.getNamedClass("B");
        k.tellSubClassOf(a, b);
        assertEquals(true, k.isClassSubsumedBy(a, b));
        k.clearKernel();
        // old pointers are invalid now: ask for new ones
        ClassPointer a2 = k.getNamedClass("A");
        ClassPointer b2 = k.getNamedClass("B");
        assertEquals(true, k.isKBConsistent());
        assertEquals(false, k.isClassSubsumedBy(a2, b2));
        Support.Names names = new Support.Names(k).add("A", a2).add("B", b2);
        assertEquals(groupsOf("Thing"), names.groups(k.askSuperClasses(a2, true)));
        // a knowledge base told again after clearing is reasoned about afresh
        k.clearKernel();
        ClassPointer a3 = k.getNamedClass("A");
        ClassPointer b3 = k.getNamedClass("B");
        k.tellSubClassOf(b3, a3);
        names = new Support.Names(k).add("A", a3).add("B", b3);
        assertEquals(groupsOf("A"), names.groups(k.askSuperClasses(b3, true)));
        assertEquals(true, k.isClassSubsumedBy(b3, a3));
    }

    @Test
    void inconsistentOntology() {
        ClassPointer a = k.getNamedClass("A");
        IndividualPointer i = k.getIndividual("i");
        k.tellIndividualType(i, and(k, a, k.getConceptNot(a)));
        assertEquals(false, k.isKBConsistent());
        List<Executable> asks = List.of(
            k::classify, k::realise, () -> k.isClassSatisfiable(a), () -> k.isClassSubsumedBy(a, a),
            () -> k.askSuperClasses(a, true), () -> k.askSubClasses(a, false), () -> k.askEquivalentClasses(a),
            () -> k.askInstances(a), () -> k.askSameAs(i), () -> k.isInstanceOf(i, a),
            () -> k.askIndividualTypes(i, true));
        for (Executable ask : asks) {
            assertRaises(InconsistentOntologyException.class, "Kerrow.Kernel: inconsistent ontology", ask);
        }
        assertEquals(false, k.isKBConsistent(), "still answered without an exception");
    }

    @Test
    void errorsOfTells() {
        ClassPointer a = k.getNamedClass("A");
        IndividualPointer notAnIndividual = Support.retyped(a, new IndividualPointer());
        assertRaises(KerrowException.class, "Kerrow Kernel: error during tellIndividualType processing",
                     () -> k.tellIndividualType(notAnIndividual, a));
        ObjectPropertyPointer notAProperty = Support.retyped(a, new ObjectPropertyPointer());
        Object[][] table = {
            {"tellTransitiveObjectProperty", (Executable) () -> k.tellTransitiveObjectProperty(notAProperty)},
            {"tellFunctionalObjectProperty", (Executable) () -> k.tellFunctionalObjectProperty(notAProperty)},
            {"tellObjectPropertyDomain", (Executable) () -> k.tellObjectPropertyDomain(notAProperty, a)},
            {"tellInverseProperties", (Executable) () -> k.tellInverseProperties(k.getObjectProperty("r"), notAProperty)},
            {"tellInverseFunctionalObjectProperty", (Executable) () -> k.tellInverseFunctionalObjectProperty(notAProperty)},
            {"tellRelatedIndividuals",
             (Executable) () -> k.tellRelatedIndividuals(notAnIndividual, k.getObjectProperty("r"), k.getIndividual("j"))},
        };
        for (Object[] row : table) {
            assertRaises(KerrowException.class, "Kerrow Kernel: error during " + row[0] + " processing",
                         (Executable) row[1]);
        }
        // nothing of the refused tells reached the knowledge base
        assertEquals(true, k.isKBConsistent());
        assertEquals(false, k.isClassSubsumedBy(k.getThing(), a));
    }

    @Test
    void addArgOfAnEmptyPointer() {
        k.initArgList();
        assertRaises(KerrowException.class, "Kerrow Kernel: error during addArg processing",
                     () -> k.addArg(new ClassPointer()));
    }

    @Test
    void pointerObjectWithoutNodeField() {
        KerrowPointer fake = new KerrowPointer() {
        };
        k.initArgList();
        assertRaises(KerrowException.class, "Can't get 'node' field", () -> k.addArg(fake));
        assertRaises(KerrowException.class, "Null pointer object given to Kerrow Kernel",
                     () -> k.getConceptNot(null));
        assertRaises(KerrowException.class, "Null string given to Kerrow Kernel", () -> k.getNamedClass(null));
    }

    @Test
    void badOperandsOfExpressions() {
        ClassPointer a = k.getNamedClass("A");
        ObjectPropertyPointer r = k.getObjectProperty("r");
        k.initArgList();
        k.addArg(k.getIndividual("i"));
        k.addArg(a);
        k.closeArgList();
        assertRaises(KerrowException.class, "Incorrect operand by Kerrow Kernel", k::getOneOf);
        k.initArgList();
        k.closeArgList();
        assertRaises(KerrowException.class, "Incorrect operand by Kerrow Kernel", k::getPropertyComposition);
        ObjectPropertyPointer notAProperty = Support.retyped(a, new ObjectPropertyPointer());
        assertRaises(KerrowException.class, "Incorrect operand by Kerrow Kernel", () -> k.getInverseProperty(notAProperty));
        // a negative count is an error, not four billion
        Object[][] counts = {
            {"getObjectAtLeast", (Executable) () -> k.getObjectAtLeast(-1, r, a)},
            {"getObjectAtMost", (Executable) () -> k.getObjectAtMost(-2, r, a)},
            {"getObjectExact", (Executable) () -> k.getObjectExact(Integer.MIN_VALUE, r, a)},
            {"getDataAtLeast", (Executable) () -> k.getDataAtLeast(-1, k.getDataProperty("d"), k.getDataTop())},
            {"getDataAtMost", (Executable) () -> k.getDataAtMost(-1, k.getDataProperty("d"), k.getDataTop())},
            {"getDataExact", (Executable) () -> k.getDataExact(-1, k.getDataProperty("d"), k.getDataTop())},
        };
        for (Object[] row : counts) {
            assertRaises(KerrowException.class, "Kerrow Kernel: negative cardinality in " + row[0], (Executable) row[1]);
        }
        // and the reasoner goes on working
        ClassPointer two = k.getObjectAtLeast(2, r, a);
        assertEquals(true, k.isClassSubsumedBy(two, k.getObjectAtLeast(1, r, a)));
    }

    @Test
    void errorsOfAsks() {
        ClassPointer a = k.getNamedClass("A");
        ClassPointer b = k.getNamedClass("B");
        ClassPointer c = k.getNamedClass("C");
        ClassPointer d = k.getNamedClass("D");
        k.tellSubClassOf(a, b);
        ClassPointer query = or(k, a, c);
        Support.Names names = new Support.Names(k).add("A", a).add("B", b).add("C", c).add("D", d);
        assertEquals(groupsOf("Thing"), names.groups(k.askSuperClasses(query, true)));
        // told after the first query: refused, so no answer comes from a state older than the last tell
        assertRaises(KerrowException.class,
                     "Kerrow Kernel: no axiom can be told after reasoning started; "
                     + "clear the knowledge base and tell all its axioms again",
                     () -> k.tellSubClassOf(c, b));
        ClassPointer other = and(k, a, d);
        assertEquals(groupsOf("A | D"), names.groups(k.askSuperClasses(other, true)));
        assertEquals(false, k.isClassSubsumedBy(c, b));
        // the cached query still answers, from the knowledge base prepared before
        assertEquals(groupsOf("Thing"), names.groups(k.askSuperClasses(query, true)));
        assertRaises(KerrowException.class, "Kerrow Kernel: error during askSuperObjectProperties processing",
                     () -> k.askSuperObjectProperties(new ObjectPropertyPointer(), true));
        assertRaises(KerrowException.class, "Kerrow Kernel: error during isObjectPropertyFunctional processing",
                     () -> k.isObjectPropertyFunctional(new ObjectPropertyPointer()));
    }

    @Test
    void namesAreRefusedOnceReasoningIsPrepared() {
        ClassPointer a = k.getNamedClass("A");
        assertEquals(true, k.isClassSatisfiable(a));
        Object[][] table = {
            {"Kerrow Kernel: Can not register new class name", (Executable) () -> k.getNamedClass("New")},
            {"Kerrow Kernel: Can not register new individual name", (Executable) () -> k.getIndividual("new")},
            {"Kerrow Kernel: Can not register new object property name", (Executable) () -> k.getObjectProperty("newR")},
            {"Kerrow Kernel: Can not register new data property name", (Executable) () -> k.getDataProperty("newD")},
        };
        for (Object[] row : table) {
            assertRaises(KerrowException.class, (String) row[0], (Executable) row[1]);
        }
        // known names are still handed out
        assertEquals(a, k.getNamedClass("A"));
    }
}
