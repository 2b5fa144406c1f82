package orvale.kerrow.owlapi;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.stream.Collectors;

import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.TestFactory;
import org.semanticweb.owlapi.apibinding.OWLManager;
import org.semanticweb.owlapi.model.IRI;
import org.semanticweb.owlapi.model.MissingImportHandlingStrategy;
import org.semanticweb.owlapi.model.OWLAxiom;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.model.OWLOntologyManager;
import org.semanticweb.owlapi.reasoner.InconsistentOntologyException;
import org.semanticweb.owlapi.reasoner.OWLReasoner;
import org.semanticweb.owlapi.reasoner.ReasonerInternalException;
import org.semanticweb.owlapi.reasoner.UnsupportedEntailmentTypeException;
import org.semanticweb.owlapi.util.AutoIRIMapper;
import org.semanticweb.owlapi.util.SimpleIRIMapper;

/**
 * Every W3C conformance case of the corpus through the OWL API: the OWL API
 * loads the premise, the reasoner answers consistency and the entailment of
 * the conclusion's axioms, and each answer must be the one kerrow-owl gives
 * on the same files (one syntax per case: functional where there is one).
 */
class W3cCasesTest {
    static final long SECONDS = 60;

    @TestFactory
    List<DynamicTest> everyCaseAnswersAsTheCommandLine() throws Exception {
        Path w3c = KerrowOwl.corpus("w3c");
        KerrowOwl.binary();
        List<String> lines = Files.readAllLines(w3c.resolve("manifest.tsv"));
        String[] header = lines.get(0).split("\t");
        List<DynamicTest> tests = new ArrayList<>();
        for (String line : lines.subList(1, lines.size())) {
            if (line.isBlank()) {
                continue;
            }
            Map<String, String> c = new HashMap<>();
            String[] cells = line.split("\t", -1);
            for (int i = 0; i < header.length && i < cells.length; ++i) {
                c.put(header[i], cells[i]);
            }
            Path folder = w3c.resolve(c.get("id"));
            String ext = Files.exists(folder.resolve("premise.ofn")) ? "ofn"
                : Files.exists(folder.resolve("premise.rdf")) ? "rdf" : "owx";
            Path premise = folder.resolve("premise." + ext);
            Path conclusion = folder.resolve("conclusion." + ext);
            if (!Files.exists(premise)) {
                continue;
            }
            tests.add(DynamicTest.dynamicTest(c.get("id") + " (" + ext + ")",
                () -> check(w3c, c.get("imports"), premise, conclusion)));
        }
        return tests;
    }

    private static void check(Path w3c, String imports, Path premise, Path conclusion) throws Exception {
        List<String> catalogArgs = new ArrayList<>();
        OWLOntologyManager manager = OWLManager.createOWLOntologyManager();
        // imports resolve locally, as kerrow-owl resolves them: files of the premise's folder by ontology IRI
        manager.getIRIMappers().add(new AutoIRIMapper(premise.getParent().toFile(), false));
        // an import the OWL API cannot place (an imported file naming another ontology IRI) is not fetched
        manager.setOntologyLoaderConfiguration(manager.getOntologyLoaderConfiguration()
            .setMissingImportHandlingStrategy(MissingImportHandlingStrategy.SILENT));
        if (!imports.equals("-")) {
            Path catalog = Files.createTempFile("kerrow-w3c", ".xml");
            StringBuilder xml = new StringBuilder("<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n");
            for (String pair : imports.split(" ")) {
                String[] parts = pair.split("=", 2);
                File file = w3c.resolve(parts[1]).toFile().getAbsoluteFile();
                xml.append("  <uri name=\"").append(parts[0]).append("\" uri=\"").append(file).append("\"/>\n");
                manager.getIRIMappers().add(new SimpleIRIMapper(IRI.create(parts[0]), IRI.create(file)));
            }
            Files.writeString(catalog, xml.append("</catalog>\n").toString());
            catalog.toFile().deleteOnExit();
            catalogArgs = List.of("--catalog", catalog.toString());
        }
        List<String> consistency = new ArrayList<>(List.of("consistency", premise.toString()));
        consistency.addAll(catalogArgs);
        String want = KerrowOwl.run(SECONDS, consistency.toArray(new String[0]));
        String got;
        OWLReasoner reasoner = null;
        try {
            OWLOntology ontology = manager.loadOntologyFromOntologyDocument(premise.toFile());
            reasoner = new KerrowReasonerFactory().createReasoner(ontology);
            got = reasoner.isConsistent() ? "consistent" : "inconsistent";
        } catch (ReasonerInternalException e) {
            got = "error";
        }
        assertEquals(want.startsWith("error") ? "error" : want, got, "consistency of " + premise + ": " + want);
        if (reasoner == null || !Files.exists(conclusion)) {
            return;
        }
        try {
            List<String> entails = new ArrayList<>(List.of("entails", premise.toString(), conclusion.toString()));
            entails.addAll(catalogArgs);
            want = KerrowOwl.run(SECONDS, entails.toArray(new String[0]));
            OWLOntology conclusions = OWLManager.createOWLOntologyManager().loadOntologyFromOntologyDocument(conclusion.toFile());
            Set<OWLAxiom> axioms = conclusions.logicalAxioms().collect(Collectors.toSet());
            try {
                got = reasoner.isEntailed(axioms) ? "entailed" : "not entailed";
            } catch (InconsistentOntologyException e) {
                got = "entailed";  // everything follows from an inconsistent premise
            } catch (UnsupportedEntailmentTypeException | ReasonerInternalException e) {
                got = "error";
            }
            assertEquals(want.startsWith("error") ? "error" : want, got, "entailment of " + conclusion + ": " + want);
        } finally {
            reasoner.dispose();
        }
    }
}
