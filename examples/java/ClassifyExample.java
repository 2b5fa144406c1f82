import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

import orvale.kerrow.ClassPointer;
import orvale.kerrow.Kerrow;
import orvale.kerrow.ObjectPropertyPointer;
import orvale.kerrow.ProgressMonitor;

/**
 * Tells a small knowledge base about people and their pets through the Java
 * bridge, classifies it and prints, for every class, its direct superclasses.
 *
 * Build and run from the project root (after building into build/):
 *   java -Djava.library.path=build -cp build/kerrow.jar:build/kerrow-example.jar ClassifyExample
 */
public final class ClassifyExample {
    private ClassifyExample() {
    }

    public static void main(String[] args) {
        try (Kerrow kerrow = new Kerrow()) {
            Map<String, ClassPointer> classes = tellPeople(kerrow);
            kerrow.setProgressMonitor(new ProgressMonitor() {
                public void setClassificationStarted(int count) {
                    System.out.println("classifying " + count + " entries");
                }
                public void setCurrentClass(String name) {
                }
                public void setFinished() {
                    System.out.println("classified");
                }
                public boolean isCancelled() {
                    return false;
                }
            });
            kerrow.classify();
            Map<Long, String> names = new LinkedHashMap<>();
            for (Map.Entry<String, ClassPointer> e : classes.entrySet()) {
                names.put(e.getValue().getId(), e.getKey());
            }
            names.put(kerrow.getThing().getId(), "Thing");
            names.put(kerrow.getNothing().getId(), "Nothing");
            for (Map.Entry<String, ClassPointer> e : classes.entrySet()) {
                List<String> parents = new ArrayList<>();
                for (ClassPointer[] group : kerrow.askSuperClasses(e.getValue(), true)) {
                    parents.add(groupName(group, names));
                }
                String satisfiable = kerrow.isClassSatisfiable(e.getValue()) ? "" : "  (unsatisfiable)";
                System.out.println(e.getKey() + " < " + String.join(", ", parents) + satisfiable);
            }
        }
    }

    private static String groupName(ClassPointer[] group, Map<Long, String> names) {
        List<String> members = new ArrayList<>();
        for (ClassPointer p : group) {
            members.add(names.getOrDefault(p.getId(), "?"));
        }
        return members.size() == 1 ? members.get(0) : "(" + String.join(" = ", members) + ")";
    }

    private static ClassPointer and(Kerrow k, ClassPointer... members) {
        k.initArgList();
        for (ClassPointer c : members) {
            k.addArg(c);
        }
        k.closeArgList();
        return k.getConceptAnd();
    }

    private static Map<String, ClassPointer> tellPeople(Kerrow k) {
        Map<String, ClassPointer> c = new LinkedHashMap<>();
        for (String name : new String[] {"Person", "Man", "Woman", "Animal", "Dog", "Cat",
                                         "PetOwner", "DogOwner", "CatOwner", "OldLady"}) {
            c.put(name, k.getNamedClass(name));
        }
        ObjectPropertyPointer hasPet = k.getObjectProperty("hasPet");
        k.tellSubClassOf(c.get("Man"), c.get("Person"));
        k.tellSubClassOf(c.get("Woman"), c.get("Person"));
        k.tellSubClassOf(c.get("Dog"), c.get("Animal"));
        k.tellSubClassOf(c.get("Cat"), c.get("Animal"));
        k.initArgList();
        k.addArg(c.get("Dog"));
        k.addArg(c.get("Cat"));
        k.closeArgList();
        k.tellDisjointClasses();
        defineAs(k, c.get("PetOwner"), and(k, k.getObjectSome(hasPet, c.get("Animal")), c.get("Person")));
        defineAs(k, c.get("DogOwner"), and(k, k.getObjectSome(hasPet, c.get("Dog")), c.get("Person")));
        defineAs(k, c.get("CatOwner"), and(k, k.getObjectSome(hasPet, c.get("Cat")), c.get("Person")));
        k.tellSubClassOf(c.get("OldLady"),
            and(k, c.get("Woman"), k.getObjectSome(hasPet, k.getThing()), k.getObjectAll(hasPet, c.get("Cat"))));
        return c;
    }

    private static void defineAs(Kerrow k, ClassPointer name, ClassPointer definition) {
        k.initArgList();
        k.addArg(name);
        k.addArg(definition);
        k.closeArgList();
        k.tellEquivalentClass();
    }
}
