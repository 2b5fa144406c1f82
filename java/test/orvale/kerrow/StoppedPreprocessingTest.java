package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

/**
 * A time-out while the knowledge base is being preprocessed: the reasoner
 * tells a fresh knowledge base everything again, so the pointers made before
 * the stop keep working, and a pointer to a class made before equals one the
 * reasoner hands out afterwards.
 *
 * <p>The padding (names P0, P1, ..., properties p and q) takes long to
 * preprocess: absorption unfolds its deep definitions into every general
 * axiom. It shares no name with A and B.
 */
class StoppedPreprocessingTest {
    private static void tellPadding(Kerrow k, int n) {
        ObjectPropertyPointer p = k.getObjectProperty("p");
        ObjectPropertyPointer q = k.getObjectProperty("q");
        ClassPointer[] c = new ClassPointer[n];
        for (int i = 0; i < n; i++) {
            c[i] = k.getNamedClass("P" + i);
        }
        for (int i = 2; i < n; i++) {
            k.tellEquivalentClass(c[i], k.getConceptAnd(new ClassPointer[] {
                c[i - 1], k.getObjectSome(p, c[i - 2]), k.getObjectAll(q, c[i / 2]) }));
        }
        for (int i = 0; i < n; i += 3) {
            k.tellSubClassOf(k.getConceptAnd(new ClassPointer[] { k.getObjectSome(q, c[i]), c[i * 7 % n] }),
                k.getObjectSome(p, c[i * 13 % n]));
        }
    }

    @Test
    void pointersFromBeforeTheStopAnswerAndKeepTheirIdentity() {
        Kerrow k = new Kerrow();
        try {
            tellPadding(k, 800);
            ClassPointer a = k.getNamedClass("A");
            ClassPointer b = k.getNamedClass("B");
            k.tellSubClassOf(b, a);
            k.setTimeout(5);
            assertThrows(KerrowTimeoutException.class, () -> k.isClassSatisfiable(b));
            k.setTimeout(0);
            assertTrue(k.isClassSubsumedBy(b, a));
            assertFalse(k.isClassSubsumedBy(a, b));
            // a pointer made now names the class of the fresh knowledge base with the identity
            // of the first; asking for the hierarchy would classify the whole padding
            assertEquals(b, k.getNamedClass("B"));
            assertEquals(b.hashCode(), k.getNamedClass("B").hashCode());
            assertTrue(k.isClassSubsumedBy(k.getNamedClass("B"), a));
        } finally {
            k.close();
        }
    }
}
