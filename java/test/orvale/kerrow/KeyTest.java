package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static orvale.kerrow.Support.assertRaises;

import java.util.Set;
import java.util.TreeSet;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Keys through the bridge: two named P with one named r-filler are one individual. */
class KeyTest {
    private Kerrow k;

    @BeforeEach
    void open() {
        k = new Kerrow();
    }

    @AfterEach
    void close() {
        k.close();
    }

    private Set<String> sameAs(IndividualPointer i, IndividualPointer... candidates) {
        Set<Long> ids = new TreeSet<>();
        for (IndividualPointer same : k.askSameAs(i)) {
            ids.add(same.id);
        }
        Set<String> names = new TreeSet<>();
        String[] labels = {"a", "b", "c"};
        for (int n = 0; n < candidates.length; ++n) {
            if (ids.contains(candidates[n].id)) {
                names.add(labels[n]);
            }
        }
        return names;
    }

    @Test
    void namedInstancesSharingAFillerAreOne() {
        ClassPointer p = k.getNamedClass("P");
        ObjectPropertyPointer r = k.getObjectProperty("r");
        IndividualPointer a = k.getIndividual("a"), b = k.getIndividual("b"), c = k.getIndividual("c");
        IndividualPointer n = k.getIndividual("n"), m = k.getIndividual("m");
        k.tellHasKey(p, new ObjectPropertyPointer[] {r}, null);
        for (IndividualPointer i : new IndividualPointer[] {a, b, c}) {
            k.tellIndividualType(i, p);
        }
        k.tellRelatedIndividuals(a, r, n);
        k.tellRelatedIndividuals(b, r, n);
        k.tellRelatedIndividuals(c, r, m);
        assertEquals(Set.of("a", "b"), sameAs(a, a, b, c));
        assertEquals(Set.of("c"), sameAs(c, a, b, c));
    }

    @Test
    void propertiesOfTheWrongKindAreRefused() {
        ClassPointer p = k.getNamedClass("P");
        DataPropertyPointer d = k.getDataProperty("d");
        ObjectPropertyPointer notAnObjectProperty = Support.retyped(d, new ObjectPropertyPointer());
        assertRaises(KerrowException.class, "Kerrow Kernel: error during tellHasKey processing",
                     () -> k.tellHasKey(p, new ObjectPropertyPointer[] {notAnObjectProperty}, null));
        assertRaises(KerrowException.class, "Null pointer object given to Kerrow Kernel",
                     () -> k.tellHasKey(null, null, new DataPropertyPointer[] {d}));
        k.tellHasKey(p, null, new DataPropertyPointer[] {d});
        assertEquals(true, k.isKBConsistent());
    }
}
