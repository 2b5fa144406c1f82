package orvale.kerrow.owlapi;

import java.io.StringWriter;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.stream.Collectors;

import org.semanticweb.owlapi.apibinding.OWLManager;
import org.semanticweb.owlapi.functional.renderer.FunctionalSyntaxObjectRenderer;
import org.semanticweb.owlapi.model.AxiomType;
import org.semanticweb.owlapi.model.OWLAxiom;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.model.OWLOntologyCreationException;

/**
 * The functional-syntax text the native side reads: an ontology as the OWL
 * API writes it, and small query documents of a few axioms.
 */
final class Documents {
    private static final String PREFIXES =
        "Prefix(owl:=<http://www.w3.org/2002/07/owl#>)\n"
        + "Prefix(rdf:=<http://www.w3.org/1999/02/22-rdf-syntax-ns#>)\n"
        + "Prefix(rdfs:=<http://www.w3.org/2000/01/rdf-schema#>)\n"
        + "Prefix(xsd:=<http://www.w3.org/2001/XMLSchema#>)\n"
        + "Prefix(xml:=<http://www.w3.org/XML/1998/namespace>)\n";

    /** an empty ontology the renderer is made for: it brings no prefixes, so IRIs are written in full */
    private static final OWLOntology SCRATCH;

    static {
        try {
            SCRATCH = OWLManager.createOWLOntologyManager().createOntology();
        } catch (OWLOntologyCreationException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    private Documents() {
    }

    /** one document per ontology of ROOT's imports closure (ROOT among them) */
    static String[] closure(OWLOntology root) {
        // the closure may hold the implementation behind ROOT rather than ROOT itself
        List<String> texts = new ArrayList<>();
        root.importsClosure().forEach(o -> texts.add(write(o)));
        return texts.toArray(new String[0]);
    }

    /**
     * the logical axioms and declarations of ONTOLOGY, without annotations:
     * what reasoning reads (annotations carry no meaning for it, and a
     * malformed one the OWL API accepted must not stop it)
     */
    static String write(OWLOntology ontology) {
        return of(ontology.axioms()
            .filter(a -> a.isLogicalAxiom() || a.isOfType(AxiomType.DECLARATION))
            .<OWLAxiom>map(a -> a.getAxiomWithoutAnnotations())
            .collect(Collectors.toList()));
    }

    /** an ontology document holding AXIOMS, with full IRIs */
    static String of(Collection<? extends OWLAxiom> axioms) {
        StringWriter text = new StringWriter();
        text.append(PREFIXES).append("Ontology(\n");
        FunctionalSyntaxObjectRenderer renderer = new FunctionalSyntaxObjectRenderer(SCRATCH, text);
        for (OWLAxiom axiom : axioms) {
            axiom.accept(renderer);
            text.append('\n');
        }
        return text.append(")\n").toString();
    }
}
