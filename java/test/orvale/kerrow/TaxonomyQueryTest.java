package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static orvale.kerrow.Support.and;
import static orvale.kerrow.Support.assertRaises;
import static orvale.kerrow.Support.groupsOf;
import static orvale.kerrow.Support.or;
import static orvale.kerrow.Support.setOf;

import java.util.LinkedHashMap;
import java.util.Map;
import java.util.function.BiFunction;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * A small knowledge base of pets, people and family properties, told through
 * the natives; the answers below are worked out by hand.
 *
 * Classes: Dog, Cat under Animal; Dog and Cat disjoint; Hound equivalent to
 * Dog; Puppy under Dog; DogCat under Dog and Cat (so unsatisfiable); Person
 * unrelated to Animal. Individuals (told only where asked about): rex a
 * Dog, tom a Cat, fido a Puppy.
 * Properties: hasSon under hasChild under hasRelative; hasParent the inverse
 * of hasChild; hasFather functional; isMotherOf inverse functional;
 * hasAncestor transitive; hasAge (data, functional) under hasNumber.
 */
class TaxonomyQueryTest {
    private Kerrow k;
    private final Map<String, ClassPointer> c = new LinkedHashMap<>();
    private final Map<String, IndividualPointer> i = new LinkedHashMap<>();
    private final Map<String, ObjectPropertyPointer> r = new LinkedHashMap<>();
    private final Map<String, DataPropertyPointer> a = new LinkedHashMap<>();
    private Support.Names names;

    @BeforeEach
    void tell() {
        k = new Kerrow();
        for (String n : new String[] {"Animal", "Dog", "Cat", "Hound", "Puppy", "DogCat", "Person"}) {
            c.put(n, k.getNamedClass(n));
        }
        for (String n : new String[] {"rex", "tom", "fido"}) {
            i.put(n, k.getIndividual(n));
        }
        for (String n : new String[] {"hasRelative", "hasChild", "hasSon", "hasParent", "hasFather",
                                      "isMotherOf", "hasAncestor"}) {
            r.put(n, k.getObjectProperty(n));
        }
        for (String n : new String[] {"hasAge", "hasNumber"}) {
            a.put(n, k.getDataProperty(n));
        }
        names = new Support.Names(k).addAll(c).addAll(i).addAll(r).addAll(a);

        k.tellSubClassOf(c.get("Dog"), c.get("Animal"));
        k.tellSubClassOf(c.get("Cat"), c.get("Animal"));
        Support.list(k, c.get("Dog"), c.get("Cat"));
        k.tellDisjointClasses();
        Support.list(k, c.get("Hound"), c.get("Dog"));
        k.tellEquivalentClass();
        k.tellSubClassOf(c.get("Puppy"), c.get("Dog"));
        k.tellSubClassOf(c.get("DogCat"), and(k, c.get("Dog"), c.get("Cat")));

        k.tellSubObjectProperties(r.get("hasChild"), r.get("hasRelative"));
        k.tellSubObjectProperties(r.get("hasSon"), r.get("hasChild"));
        k.tellInverseProperties(r.get("hasParent"), r.get("hasChild"));
        k.tellFunctionalObjectProperty(r.get("hasFather"));
        k.tellInverseFunctionalObjectProperty(r.get("isMotherOf"));
        k.tellTransitiveObjectProperty(r.get("hasAncestor"));
        k.tellSubDataProperties(a.get("hasAge"), a.get("hasNumber"));
        k.tellFunctionalDataProperty(a.get("hasAge"));
    }

    @AfterEach
    void close() {
        k.close();
    }

    private void checkGroups(BiFunction<ClassPointer, Boolean, ClassPointer[][]> ask, Object[][] table) {
        for (Object[] row : table) {
            ClassPointer q = row[0] instanceof String ? c.get((String) row[0]) : (ClassPointer) row[0];
            assertEquals(groupsOf((String) row[2]), names.groups(ask.apply(q, (Boolean) row[1])),
                         "query " + row[0] + " direct=" + row[1]);
        }
    }

    @Test
    void superClasses() {
        checkGroups(k::askSuperClasses, new Object[][] {
            {"Puppy", true, "Dog Hound"},
            {"Puppy", false, "Dog Hound | Animal | Thing"},
            {"Dog", true, "Animal"},
            {"Hound", true, "Animal"},
            {"Animal", true, "Thing"},
            {"Person", true, "Thing"},
            {"Person", false, "Thing"},
            // a complex query sits where its meaning puts it
            {or(k, c.get("Dog"), c.get("Cat")), true, "Animal"},
            {and(k, c.get("Puppy"), c.get("Animal")), true, "Dog Hound"},
        });
    }

    @Test
    void subClasses() {
        checkGroups(k::askSubClasses, new Object[][] {
            {"Animal", true, "Dog Hound | Cat"},
            {"Animal", false, "Dog Hound | Cat | Puppy | Nothing DogCat"},
            {"Dog", true, "Puppy"},
            {"Cat", true, "Nothing DogCat"},
            {"Puppy", true, "Nothing DogCat"},
            {"Person", false, "Nothing DogCat"},
            {or(k, c.get("Animal"), c.get("Person")), true, "Animal | Person"},
        });
    }

    @Test
    void equivalentClasses() {
        Object[][] table = {
            {"Dog", "Dog Hound"},
            {"Hound", "Dog Hound"},
            {"Cat", "Cat"},
            {"DogCat", "DogCat Nothing"},
        };
        for (Object[] row : table) {
            assertEquals(setOf((String) row[1]), names.flat(k.askEquivalentClasses(c.get((String) row[0]))),
                         "equivalents of " + row[0]);
        }
        assertEquals(setOf("Dog Hound"), names.flat(k.askEquivalentClasses(and(k, c.get("Hound"), c.get("Animal")))));
        // a complex class with no named equivalent has an empty group
        assertEquals(setOf(""), names.flat(k.askEquivalentClasses(or(k, c.get("Dog"), c.get("Person")))));
    }

    @Test
    void booleanClassQuestions() {
        Object[][] table = {
            // question, C, D, answer
            {"sub", "Puppy", "Animal", true},
            {"sub", "Animal", "Puppy", false},
            {"sub", "DogCat", "Person", true},
            {"sub", "Hound", "Dog", true},
            {"equiv", "Dog", "Hound", true},
            {"equiv", "Dog", "Animal", false},
            {"disjoint", "Dog", "Cat", true},
            {"disjoint", "Puppy", "Cat", true},
            {"disjoint", "Puppy", "Animal", false},
            {"disjoint", "Cat", "Animal", false},
            // nothing says an animal is no person: they may overlap
            {"disjoint", "Animal", "Person", false},
            {"disjoint", "DogCat", "Person", true},
        };
        for (Object[] row : table) {
            ClassPointer x = c.get((String) row[1]);
            ClassPointer y = c.get((String) row[2]);
            boolean got;
            switch ((String) row[0]) {
                case "sub": got = k.isClassSubsumedBy(x, y); break;
                case "equiv": got = k.isClassEquivalentTo(x, y); break;
                default: got = k.isClassDisjointWith(x, y); break;
            }
            assertEquals(row[3], got, row[0] + " " + row[1] + " " + row[2]);
        }
        assertEquals(false, k.isClassSatisfiable(c.get("DogCat")));
        assertEquals(true, k.isClassSatisfiable(c.get("Puppy")));
        assertEquals(false, k.isClassSatisfiable(and(k, c.get("Puppy"), c.get("Cat"))));
        assertEquals(true, k.isClassSatisfiable(or(k, c.get("DogCat"), c.get("Cat"))));
    }

    private void tellIndividuals() {
        k.tellIndividualType(i.get("rex"), c.get("Dog"));
        k.tellIndividualType(i.get("tom"), c.get("Cat"));
        k.tellIndividualType(i.get("fido"), c.get("Puppy"));
    }

    @Test
    void individuals() {
        tellIndividuals();
        assertEquals(setOf("rex tom fido"), names.flat(k.askInstances(c.get("Animal"))));
        assertEquals(setOf("rex fido"), names.flat(k.askInstances(c.get("Hound"))));
        assertEquals(setOf(""), names.flat(k.askInstances(c.get("Person"))));
        assertEquals(setOf("rex"), names.flat(k.askSameAs(i.get("rex"))));
        assertEquals(groupsOf("Puppy"), names.groups(k.askIndividualTypes(i.get("fido"), true)));
        // all types walk from the individual's own vertex, which holds no class
        assertEquals(groupsOf("() | Puppy | Dog Hound | Animal | Thing"),
                     names.groups(k.askIndividualTypes(i.get("fido"), false)));
        assertEquals(groupsOf("Cat"), names.groups(k.askIndividualTypes(i.get("tom"), true)));
        assertEquals(true, k.isInstanceOf(i.get("fido"), c.get("Animal")));
        assertEquals(false, k.isInstanceOf(i.get("tom"), c.get("Dog")));
    }

    @Test
    void vertexOfIndividualsIsAnEmptyClassGroup() {
        tellIndividuals();
        // tom's vertex is the one direct child of Cat: an empty group, where
        // the walk stops
        assertEquals(groupsOf("()"), names.groups(k.askSubClasses(c.get("Cat"), true)));
        assertEquals(groupsOf("Puppy | ()"), names.groups(k.askSubClasses(c.get("Dog"), true)));
    }

    @Test
    void objectPropertyHierarchy() {
        Object[][] table = {
            {"super", "hasSon", true, "hasChild"},
            {"super", "hasSon", false, "hasChild | hasRelative"},
            {"super", "hasRelative", true, ""},
            {"sub", "hasRelative", true, "hasChild"},
            {"sub", "hasRelative", false, "hasChild | hasSon"},
            // hasParent lies under the inverse of hasRelative, which is no told property
            {"super", "hasParent", true, ""},
            {"super", "hasFather", false, ""},
        };
        for (Object[] row : table) {
            ObjectPropertyPointer p = r.get((String) row[1]);
            ObjectPropertyPointer[][] got = row[0].equals("super")
                ? k.askSuperObjectProperties(p, (Boolean) row[2])
                : k.askSubObjectProperties(p, (Boolean) row[2]);
            assertEquals(groupsOf((String) row[3]), names.groups(got), row[0] + " " + row[1] + " " + row[2]);
        }
        // the inverse of hasParent shares hasChild's vertex, but is not reported
        assertEquals(setOf("hasChild"), names.flat(k.askEquivalentObjectProperties(r.get("hasChild"))));
        assertEquals(setOf("hasParent"), names.flat(k.askEquivalentObjectProperties(r.get("hasParent"))));
    }

    @Test
    void dataPropertyHierarchy() {
        assertEquals(groupsOf("hasNumber"), names.groups(k.askSuperDataProperties(a.get("hasAge"), true)));
        assertEquals(groupsOf("hasAge"), names.groups(k.askSubDataProperties(a.get("hasNumber"), true)));
        assertEquals(setOf("hasAge"), names.flat(k.askEquivalentDataProperties(a.get("hasAge"))));
    }

    @Test
    void propertyCharacteristics() {
        Object[][] table = {
            {"hasFather", true, false},
            {"hasChild", false, false},
            {"isMotherOf", false, true},
            {"hasAncestor", false, false},
        };
        for (Object[] row : table) {
            ObjectPropertyPointer p = r.get((String) row[0]);
            assertEquals(row[1], k.isObjectPropertyFunctional(p), "functional " + row[0]);
            assertEquals(row[2], k.isObjectPropertyInverseFunctional(p), "inverse functional " + row[0]);
        }
        // the inverse of an inverse-functional property is functional
        assertEquals(true, k.isObjectPropertyFunctional(k.getInverseProperty(r.get("isMotherOf"))));
        assertEquals(true, k.isDataPropertyFunctional(a.get("hasAge")));
        assertEquals(false, k.isDataPropertyFunctional(a.get("hasNumber")));
    }

    @Test
    void stagesAndConsistency() {
        assertEquals(true, k.isKBConsistent());
        k.classify();
        k.realise();
        assertEquals(groupsOf("Animal"), names.groups(k.askSuperClasses(c.get("Dog"), true)));
    }
}
