package orvale.kerrow.owlapi;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.TestFactory;
import org.semanticweb.owlapi.apibinding.OWLManager;
import org.semanticweb.owlapi.model.OWLClass;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.model.parameters.Imports;
import org.semanticweb.owlapi.reasoner.InferenceType;
import org.semanticweb.owlapi.reasoner.Node;
import org.semanticweb.owlapi.reasoner.OWLReasoner;

/**
 * The real ontologies of the corpus classified through the OWL API give the
 * hierarchy `kerrow-owl classify --format tsv` gives. The ones the command
 * line's own corpus test lists as waiting (too slow, or answers that wait for
 * datatypes) are left out, and the lenient ones run leniently, as there.
 * Where the corpus has an expected hierarchy, that test holds kerrow-owl's
 * answer to it line for line, so the expected file stands for kerrow-owl's
 * answer here and the ontology is not classified a second time.
 */
class CorpusHierarchyTest {
    static final long SECONDS = 120;

    /** the keys of the Python dict NAME in tests/e2e/test_owl_corpus.py */
    static Set<String> keysOf(String source, String name) {
        Matcher block = Pattern.compile("(?s)\n" + name + " = \\{(.*?)\n\\}").matcher(source);
        Set<String> keys = new TreeSet<>();
        if (block.find()) {
            Matcher key = Pattern.compile("(?m)^    \"([^\"]+)\":").matcher(block.group(1));
            while (key.find()) {
                keys.add(key.group(1));
            }
        }
        return keys;
    }

    @TestFactory
    List<DynamicTest> sameHierarchyAsTheCommandLine() throws Exception {
        Path folder = KerrowOwl.corpus("owl");
        KerrowOwl.binary();
        String script = Files.readString(Path.of(System.getProperty("kerrow.source", "."),
            "tests/e2e/test_owl_corpus.py"));
        Set<String> waiting = keysOf(script, "WAITING");
        Set<String> lenient = keysOf(script, "LENIENT");
        List<DynamicTest> tests = new ArrayList<>();
        try (Stream<Path> files = Files.list(folder)) {
            for (Path file : files.sorted().collect(Collectors.toList())) {
                String name = file.getFileName().toString().replaceAll("\\.(owl|ofn|owx)$", "");
                if (name.equals(file.getFileName().toString()) || waiting.contains(name)) {
                    if (waiting.contains(name)) {
                        System.out.println("waiting (as in test_owl_corpus.py): " + name);
                    }
                    continue;
                }
                boolean isLenient = lenient.contains(name);
                tests.add(DynamicTest.dynamicTest(name, () -> compare(file, isLenient)));
            }
        }
        return tests;
    }

    /** kerrow-owl's tsv answer: the corpus's expected file where there is one (see above), else a run */
    static String commandLineAnswer(Path file, boolean lenient) throws Exception {
        String name = file.getFileName().toString().replaceAll("\\.(owl|ofn|owx)$", "");
        Path expected = file.resolveSibling("expected").resolve(name + ".tsv");
        if (Files.exists(expected)) {
            return Files.readString(expected).trim();
        }
        return lenient ? KerrowOwl.run(SECONDS, "classify", "--lenient", "--format", "tsv", file.toString())
            : KerrowOwl.run(SECONDS, "classify", "--format", "tsv", file.toString());
    }

    private static void compare(Path file, boolean lenient) throws Exception {
        String want = commandLineAnswer(file, lenient);
        OWLOntology ontology = OWLManager.createOWLOntologyManager().loadOntologyFromOntologyDocument(file.toFile());
        OWLReasoner reasoner = new KerrowReasonerFactory().createReasoner(ontology,
            new KerrowReasonerConfiguration(lenient));
        try {
            assertEquals(Set.of(want.split("\n")), hierarchyLines(reasoner, ontology), file.toString());
        } finally {
            reasoner.dispose();
        }
    }

    /** the SUB, EQUIV and UNSAT lines of the command line's tsv form, from the reasoner's answers */
    static Set<String> hierarchyLines(OWLReasoner reasoner, OWLOntology ontology) {
        Set<String> lines = new TreeSet<>();
        if (!reasoner.isConsistent()) {
            lines.add("INCONSISTENT");
            return lines;
        }
        reasoner.precomputeInferences(InferenceType.CLASS_HIERARCHY);
        Set<OWLClass> classes = ontology.classesInSignature(Imports.INCLUDED).collect(Collectors.toSet());
        classes.add(ontology.getOWLOntologyManager().getOWLDataFactory().getOWLThing());
        for (OWLClass c : classes) {
            if (c.isOWLNothing()) {
                continue;
            }
            Node<OWLClass> node = reasoner.getEquivalentClasses(c);
            if (node.isBottomNode()) {
                lines.add("UNSAT\t" + iri(c));
                continue;
            }
            for (OWLClass other : node) {
                if (iri(c).compareTo(iri(other)) < 0) {
                    lines.add("EQUIV\t" + iri(c) + "\t" + iri(other));
                }
            }
            reasoner.getSuperClasses(c, true).entities()
                .forEach(parent -> lines.add("SUB\t" + iri(c) + "\t" + iri(parent)));
        }
        return lines;
    }

    private static String iri(OWLClass c) {
        return c.getIRI().toString();
    }
}
