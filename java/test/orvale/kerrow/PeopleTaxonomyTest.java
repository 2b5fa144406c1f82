package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;

import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/**
 * The DL'98 "people" TBox, told through the bridge and classified; every
 * answer is checked against the benchmark's expected taxonomy.
 */
class PeopleTaxonomyTest {
    private static Kerrow k;
    private static LispKb kb;
    private static Support.Names names;
    /** direct parents by class, from people.expected (TOP for the top class) */
    private static final Map<String, Set<String>> parents = new HashMap<>();

    static Path corpus() {
        return Paths.get(System.getProperty("kerrow.corpus", "../shared/corpus"), "dl98");
    }

    @BeforeAll
    static void load() throws IOException {
        Path lisp = corpus().resolve("people.lisp");
        Path expected = corpus().resolve("people.expected");
        assumeTrue(Files.exists(lisp) && Files.exists(expected),
                   "SKIPPED: the DL'98 corpus is absent (" + lisp + "); people taxonomy not checked");
        for (String line : Files.readAllLines(expected)) {
            String[] f = line.split("\t");
            // people has neither equivalent nor unsatisfiable classes
            assertEquals("SUB", f[0], "unexpected line in people.expected: " + line);
            parents.computeIfAbsent(f[1], x -> new TreeSet<>()).add(f[2]);
        }
        k = new Kerrow();
        kb = new LispKb(k);
        kb.load(lisp);
        names = new Support.Names(k).addAll(kb.classes);
        k.classify();
    }

    @AfterAll
    static void close() {
        if (k != null) {
            k.close();
        }
    }

    private static String name(EntityPointer p) {
        String n = names.name(p);
        return n.equals("Thing") ? "TOP" : n;
    }

    private static Set<String> ancestors(String c) {
        Set<String> out = new TreeSet<>();
        for (String p : parents.getOrDefault(c, Set.of())) {
            out.add(p);
            out.addAll(ancestors(p));
        }
        return out;
    }

    @Test
    void everyClassOfTheBenchmarkIsTold() {
        Set<String> expectedClasses = new TreeSet<>(parents.keySet());
        assertEquals(expectedClasses, kb.classes.keySet());
    }

    @Test
    void directSuperClassesMatchTheExpectedTree() {
        for (Map.Entry<String, ClassPointer> e : kb.classes.entrySet()) {
            Set<String> got = new TreeSet<>();
            for (ClassPointer[] group : k.askSuperClasses(e.getValue(), true)) {
                assertEquals(1, group.length, "no equivalents in people: " + e.getKey());
                got.add(name(group[0]));
            }
            assertEquals(parents.get(e.getKey()), got, "direct parents of " + e.getKey());
        }
    }

    @Test
    void allSuperClassesAreTheTransitiveClosure() {
        for (Map.Entry<String, ClassPointer> e : kb.classes.entrySet()) {
            Set<String> got = new TreeSet<>();
            for (ClassPointer[] group : k.askSuperClasses(e.getValue(), false)) {
                got.add(name(group[0]));
            }
            assertEquals(ancestors(e.getKey()), got, "ancestors of " + e.getKey());
        }
    }

    @Test
    void directSubClassesInvertTheTree() {
        Map<String, Set<String>> children = new HashMap<>();
        parents.forEach((c, ps) -> ps.forEach(p -> children.computeIfAbsent(p, x -> new TreeSet<>()).add(c)));
        for (Map.Entry<String, ClassPointer> e : kb.classes.entrySet()) {
            Set<String> want = children.getOrDefault(e.getKey(), Set.of("Nothing"));
            Set<String> got = new TreeSet<>();
            for (ClassPointer[] group : k.askSubClasses(e.getValue(), true)) {
                got.add(name(group[0]));
            }
            assertEquals(want, got, "direct children of " + e.getKey());
        }
        Set<String> topChildren = new TreeSet<>();
        for (ClassPointer[] group : k.askSubClasses(k.getThing(), true)) {
            topChildren.add(name(group[0]));
        }
        assertEquals(children.get("TOP"), topChildren);
    }

    @Test
    void subsumptionAgreesWithTheTreeForEveryPair() {
        for (String c : kb.classes.keySet()) {
            Set<String> anc = ancestors(c);
            for (String d : kb.classes.keySet()) {
                boolean want = c.equals(d) || anc.contains(d);
                assertEquals(want, k.isClassSubsumedBy(kb.classes.get(c), kb.classes.get(d)), c + " <= " + d);
            }
        }
    }

    @Test
    void everyClassIsOnlyEquivalentToItself() {
        for (Map.Entry<String, ClassPointer> e : kb.classes.entrySet()) {
            assertEquals(Set.of(e.getKey()), names.flat(k.askEquivalentClasses(e.getValue())));
            assertEquals(true, k.isClassSatisfiable(e.getValue()), e.getKey());
        }
    }

    @Test
    void handWorkedAnswers() {
        // an old lady owns a pet, only cats, and is a woman: a cat owner who hates dogs
        ClassPointer oldLady = kb.classes.get("OLDLADY");
        Set<String> want = new HashSet<>(Set.of("CATOWNER", "DOGHATER", "WOMAN"));
        Set<String> got = new HashSet<>();
        for (ClassPointer[] g : k.askSuperClasses(oldLady, true)) {
            got.add(name(g[0]));
        }
        assertEquals(want, got);
        assertEquals(true, k.isClassSubsumedBy(oldLady, kb.classes.get("PETOWNER")));
        assertEquals(false, k.isClassSubsumedBy(kb.classes.get("CATOWNER"), kb.classes.get("DOGHATER")));
        // cat owners like cats: CATLIKER is the complement of CATHATER
        assertEquals(true, k.isClassDisjointWith(kb.classes.get("CATOWNER"), kb.classes.get("CATHATER")));
        assertEquals(false, k.isClassDisjointWith(kb.classes.get("DOGOWNER"), kb.classes.get("CATHATER")));
    }
}
