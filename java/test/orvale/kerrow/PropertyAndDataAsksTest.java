package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static orvale.kerrow.Support.and;
import static orvale.kerrow.Support.assertRaises;
import static orvale.kerrow.Support.groupsOf;

import java.util.List;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Property characteristics, same individuals, domains and ranges, and data ranges beyond intervals. */
class PropertyAndDataAsksTest {
    private static final String XSD = "http://www.w3.org/2001/XMLSchema#";
    private Kerrow k;
    /** the data property the data-range questions ask about: named before any reasoning */
    private DataPropertyPointer probe;
    private ClassPointer notAValue;

    @BeforeEach
    void open() {
        k = new Kerrow();
        probe = k.getDataProperty("probe");
        notAValue = k.getNamedClass("notAValue");
    }

    @AfterEach
    void close() {
        k.close();
    }

    @Test
    void propertyCharacteristics() {
        ObjectPropertyPointer plain = k.getObjectProperty("plain");
        ObjectPropertyPointer sym = k.getObjectProperty("sym");
        ObjectPropertyPointer ownInverse = k.getObjectProperty("ownInverse");
        ObjectPropertyPointer underSym = k.getObjectProperty("underSym");
        ObjectPropertyPointer trans = k.getObjectProperty("trans");
        ObjectPropertyPointer chain = k.getObjectProperty("chain");
        ObjectPropertyPointer underTrans = k.getObjectProperty("underTrans");
        ObjectPropertyPointer refl = k.getObjectProperty("refl");
        ObjectPropertyPointer loopsEverywhere = k.getObjectProperty("loopsEverywhere");
        ObjectPropertyPointer irrefl = k.getObjectProperty("irrefl");
        ObjectPropertyPointer noLoops = k.getObjectProperty("noLoops");
        ObjectPropertyPointer asym = k.getObjectProperty("asym");
        ObjectPropertyPointer empty = k.getObjectProperty("empty");
        ObjectPropertyPointer noChain = k.getObjectProperty("noChain");
        ObjectPropertyPointer oneLoop = k.getObjectProperty("oneLoop");
        ObjectPropertyPointer noWayBack = k.getObjectProperty("noWayBack");
        ObjectPropertyPointer alongIndividuals = k.getObjectProperty("alongIndividuals");
        ClassPointer from = k.getNamedClass("From");
        ClassPointer to = k.getNamedClass("To");
        k.tellSymmetricObjectProperty(sym);
        k.tellSubObjectProperties(k.getInverseProperty(ownInverse), ownInverse);
        k.tellSubObjectProperties(underSym, sym);
        k.tellTransitiveObjectProperty(trans);
        k.tellSubObjectProperties(k.getPropertyComposition(chain, chain), chain);
        k.tellSubObjectProperties(underTrans, trans);
        k.tellReflexiveObjectProperty(refl);
        k.tellSubClassOf(k.getThing(), k.getSelf(loopsEverywhere));
        k.tellIrreflexiveObjectProperty(irrefl);
        k.tellSubClassOf(k.getSelf(noLoops), k.getNothing());
        k.tellAntiSymmetricObjectProperty(asym);
        k.tellSubClassOf(k.getObjectSome(empty, k.getThing()), k.getNothing());
        // pairs lead from From to To, which share nothing: no pair follows another
        k.tellObjectPropertyDomain(noChain, from);
        k.tellObjectPropertyRange(noChain, to);
        k.tellDisjointClasses(from, to);
        // pairs lie inside {(a, a)}, and a has its loop: only the individual makes it symmetric and transitive
        IndividualPointer a = k.getIndividual("a");
        k.tellObjectPropertyDomain(oneLoop, k.getOneOf(a));
        k.tellObjectPropertyRange(oneLoop, k.getOneOf(a));
        k.tellRelatedIndividuals(a, oneLoop, a);
        // pairs lead from A or B to B or C (disjoint), never from B to B: a
        // pair and its reverse would both lie in B, so there is none, though
        // pairs chain (a in A, b in B, c in C); only a knowledge base with
        // x R y R x for fresh x, y shows it
        ClassPointer inA = k.getNamedClass("InA");
        ClassPointer inB = k.getNamedClass("InB");
        ClassPointer inC = k.getNamedClass("InC");
        k.tellObjectPropertyDomain(noWayBack, k.getConceptOr(inA, inB));
        k.tellObjectPropertyRange(noWayBack, k.getConceptOr(inB, inC));
        k.tellDisjointClasses(inA, inB, inC);
        k.tellSubClassOf(inB, k.getObjectAll(noWayBack, k.getConceptNot(inB)));
        // pairs lie inside {(p, q), (p, s), (q, s)}: p, q, s differ and q's
        // fillers are s; p alongIndividuals q alongIndividuals s
        IndividualPointer p = k.getIndividual("p");
        IndividualPointer q = k.getIndividual("q");
        IndividualPointer s = k.getIndividual("s");
        k.tellObjectPropertyDomain(alongIndividuals, k.getOneOf(p, q));
        k.tellObjectPropertyRange(alongIndividuals, k.getOneOf(q, s));
        k.tellDifferentIndividuals(p, q, s);
        k.tellRelatedIndividuals(p, alongIndividuals, q);
        k.tellRelatedIndividuals(q, alongIndividuals, s);
        k.tellIndividualType(q, k.getObjectAll(alongIndividuals, k.getOneOf(s)));
        // symmetric, transitive, reflexive, irreflexive, asymmetric
        Object[][] table = {
            {plain, "-----"},
            {sym, "S----"},
            {ownInverse, "S----"},
            {underSym, "-----"},
            {trans, "-T---"},
            {chain, "-T---"},
            {underTrans, "-----"},
            {refl, "--R--"},
            {loopsEverywhere, "--R--"},
            {irrefl, "---I-"},
            {noLoops, "---I-"},
            {asym, "---IA"},
            // no pair at all: every characteristic but reflexivity holds
            {empty, "ST-IA"},
            // nothing to chain, no loop, no way back; but a pair may exist
            {noChain, "-T-IA"},
            {oneLoop, "ST---"},
            {noWayBack, "---IA"},
            {alongIndividuals, "---IA"},
        };
        for (Object[] row : table) {
            ObjectPropertyPointer r = (ObjectPropertyPointer) row[0];
            String answer = ""
                + (k.isObjectPropertySymmetric(r) ? "S" : "-")
                + (k.isObjectPropertyTransitive(r) ? "T" : "-")
                + (k.isObjectPropertyReflexive(r) ? "R" : "-")
                + (k.isObjectPropertyIrreflexive(r) ? "I" : "-")
                + (k.isObjectPropertyAntiSymmetric(r) ? "A" : "-");
            assertEquals(row[1], answer, k.getName(r));
        }
        assertRaises(KerrowException.class, "Kerrow Kernel: error during isObjectPropertySymmetric processing",
                     () -> k.isObjectPropertySymmetric(new ObjectPropertyPointer()));
    }

    @Test
    void sameIndividuals() {
        IndividualPointer a = k.getIndividual("a");
        IndividualPointer b = k.getIndividual("b");
        IndividualPointer c = k.getIndividual("c");
        IndividualPointer d = k.getIndividual("d");
        IndividualPointer e = k.getIndividual("e");
        ClassPointer notAnIndividual = k.getNamedClass("A");
        ObjectPropertyPointer f = k.getObjectProperty("f");
        k.tellSameIndividuals(a, b);
        // one f-successor of e: c and d are the same
        k.tellFunctionalObjectProperty(f);
        k.tellRelatedIndividuals(e, f, c);
        k.tellRelatedIndividuals(e, f, d);
        Object[][] table = {
            {a, b, true}, {b, a, true}, {a, a, true}, {c, d, true}, {a, c, false}, {e, c, false},
        };
        for (Object[] row : table) {
            IndividualPointer x = (IndividualPointer) row[0];
            IndividualPointer y = (IndividualPointer) row[1];
            assertEquals(row[2], k.isSameAs(x, y), k.getName(x) + " = " + k.getName(y));
        }
        assertRaises(KerrowException.class, "Kerrow Kernel: error during isSameAs processing",
                     () -> k.isSameAs(a, Support.retyped(notAnIndividual, new IndividualPointer())));
    }

    @Test
    void domainsAndRanges() {
        ClassPointer a = k.getNamedClass("A");
        ClassPointer b = k.getNamedClass("B");
        ClassPointer c = k.getNamedClass("C");
        ClassPointer d = k.getNamedClass("D");
        ObjectPropertyPointer r = k.getObjectProperty("r");
        ObjectPropertyPointer s = k.getObjectProperty("s");
        ObjectPropertyPointer free = k.getObjectProperty("free");
        DataPropertyPointer age = k.getDataProperty("age");
        DataPropertyPointer note = k.getDataProperty("note");
        k.tellSubClassOf(a, b);
        k.tellObjectPropertyDomain(r, a);
        k.tellObjectPropertyRange(r, c);
        k.tellSubObjectProperties(s, r);
        // D is exactly what has an r: it is r's domain too, beside A
        k.tellEquivalentClass(d, k.getObjectSome(r, k.getThing()));
        k.tellDataPropertyDomain(age, b);
        k.tellDataPropertyRange(age, k.getBuiltInDataType(XSD + "integer"));
        Support.Names names = new Support.Names(k).add("A", a).add("B", b).add("C", c).add("D", d);
        assertEquals(groupsOf("D | A | B | Thing"), names.groups(k.askObjectPropertDomain(r)));
        // what has an s has an r: D holds it too
        assertEquals(groupsOf("D | A | B | Thing"), names.groups(k.askObjectPropertDomain(s)));
        assertEquals(groupsOf("C | Thing"), names.groups(k.askObjectPropertyRange(r)));
        assertEquals(groupsOf("C | Thing"), names.groups(k.askObjectPropertyRange(s)));
        assertEquals(groupsOf("Thing"), names.groups(k.askObjectPropertDomain(free)));
        // the range of r's inverse is r's domain
        assertEquals(groupsOf("D | A | B | Thing"), names.groups(k.askObjectPropertyRange(k.getInverseProperty(r))));
        assertEquals(groupsOf("B | Thing"), names.groups(k.askDataPropertyDomain(age)));
        assertEquals(groupsOf("Thing"), names.groups(k.askDataPropertyDomain(note)));

        // the integers, the reals (which hold them), then every literal
        DataTypePointer[][] ageRange = k.askDataPropertyRange(age);
        assertEquals(3, ageRange.length);
        assertEquals(1, ageRange[2].length);
        assertEquals(1, ageRange[2][0].getId(), "the top data range");
        assertEquals(1, ageRange[0].length);
        assertEquals(false, k.isClassSatisfiable(and(k, k.getDataSome(probe, ageRange[0][0]),
            k.getDataAll(probe, k.getNot(k.getBuiltInDataType(XSD + "integer"))))), "the first group is the integers");
        DataTypePointer[][] noteRange = k.askDataPropertyRange(note);
        assertEquals(1, noteRange.length);
        assertEquals(1, noteRange[0][0].getId());
    }

    /** whether some value of probe lies in RANGE and in every one of ALSO */
    private boolean someValueIn(DataTypePointer range, DataTypePointer... also) {
        ClassPointer c = k.getDataSome(probe, range);
        for (DataTypePointer other : also) {
            c = and(k, c, k.getDataAll(probe, other));
        }
        return k.isClassSatisfiable(c);
    }

    private DataTypePointer integer() {
        return k.getBuiltInDataType(XSD + "integer");
    }

    private DataValuePointer value(int n) {
        return k.getDataValue(Integer.toString(n), integer());
    }

    private DataTypePointer oneOf(DataValuePointer... values) {
        Support.list(k, values);
        return k.getDataEnumeration();
    }

    /** the integers of one facet */
    private DataTypePointer integers(DataTypeFacet f) {
        return k.getRestrictedDataType(integer(), f);
    }

    private DataTypePointer atLeast(int n) {
        return integers(k.getMinInclusiveFacet(value(n)));
    }

    private DataTypePointer atMost(int n) {
        return integers(k.getMaxInclusiveFacet(value(n)));
    }

    @Test
    void dataOneOfAndComplement() {
        DataTypePointer fiveOrSix = oneOf(value(5), value(6));
        DataTypePointer none = oneOf();
        DataTypePointer notFive = k.getNot(oneOf(value(5)));
        DataTypePointer neither = k.getNot(fiveOrSix);
        Object[][] table = {
            {someValueIn(fiveOrSix), true},
            {someValueIn(fiveOrSix, notFive), true},
            {someValueIn(fiveOrSix, notFive, k.getNot(oneOf(value(6)))), false},
            {someValueIn(fiveOrSix, atLeast(7)), false},
            {someValueIn(fiveOrSix, atLeast(6)), true},
            {someValueIn(integer(), neither), true},
            {someValueIn(oneOf(value(5)), neither), false},
            {someValueIn(oneOf(value(7)), neither), true},
            {someValueIn(none), false},
            {someValueIn(k.getNot(integer())), true},
            {someValueIn(k.getNot(integer()), integer()), false},
            {someValueIn(atLeast(3), k.getNot(atLeast(3))), false},
            {someValueIn(atLeast(3), k.getNot(atLeast(4))), true},
        };
        for (int i = 0; i < table.length; i++) {
            assertEquals(table[i][1], table[i][0], "row " + i);
        }
        k.initArgList();
        k.addArg(value(5));
        k.addArg(notAValue);
        k.closeArgList();
        assertRaises(KerrowException.class,
                     "Kerrow Kernel: error during getDataEnumeration processing: a data one-of holds data values only",
                     k::getDataEnumeration);
    }

    @Test
    void enumerationAndDigitsFacets() {
        DataTypePointer justFive = integers(k.getEnumeration(value(5)));
        Object[][] table = {
            {someValueIn(justFive, atLeast(5), atMost(5)), true},
            {someValueIn(justFive, atLeast(6)), false},
            {someValueIn(justFive, atMost(4)), false},
            {someValueIn(justFive, k.getNot(oneOf(value(5)))), false},
        };
        for (int i = 0; i < table.length; i++) {
            assertEquals(table[i][1], table[i][0], "row " + i);
        }
        // the datatype map has no digit facets yet: refused by name where they are applied
        DataTypePointer decimal = k.getBuiltInDataType(XSD + "decimal");
        for (String facet : List.of("totalDigits", "fractionDigits")) {
            DataTypeFacet f = facet.equals("totalDigits") ? k.getTotalDigitsFacet(value(2)) : k.getFractionDigitsFacet(value(0));
            assertRaises(KerrowException.class, "Kerrow Kernel: error during getRestrictedDataType processing: facet xsd:"
                         + facet + " does not apply to <" + XSD + "decimal>", () -> k.getRestrictedDataType(decimal, f));
        }
    }

    private DataValuePointer text(String s) {
        return k.getDataValue(s, k.getBuiltInDataType(XSD + "string"));
    }

    @Test
    void lengthAndPatternFacets() {
        DataTypePointer string = k.getBuiltInDataType(XSD + "string");
        DataTypePointer three = k.getRestrictedDataType(string, k.getLength(value(3)));
        DataTypePointer atLeastThree = k.getRestrictedDataType(string, k.getMinLength(value(3)));
        DataTypePointer atMostTwo = k.getRestrictedDataType(string, k.getMaxLength(value(2)));
        DataTypePointer aThenB = k.getRestrictedDataType(string, k.getPattern(text("a+b")));
        Object[][] table = {
            {someValueIn(oneOf(text("abc")), three), true},
            {someValueIn(oneOf(text("ab")), three), false},
            {someValueIn(oneOf(text("ab")), atLeastThree), false},
            {someValueIn(oneOf(text("abcd")), atLeastThree), true},
            {someValueIn(oneOf(text("ab")), atMostTwo), true},
            {someValueIn(oneOf(text("abc")), atMostTwo), false},
            {someValueIn(three, atMostTwo), false},
            {someValueIn(oneOf(text("aab")), aThenB), true},
            {someValueIn(oneOf(text("ba")), aThenB), false},
        };
        for (int i = 0; i < table.length; i++) {
            assertEquals(table[i][1], table[i][0], "row " + i);
        }
    }
}
