package orvale.kerrow.owlapi;

import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;

import org.semanticweb.owlapi.apibinding.OWLManager;
import org.semanticweb.owlapi.io.StringDocumentSource;
import org.semanticweb.owlapi.model.IRI;
import org.semanticweb.owlapi.model.OWLClass;
import org.semanticweb.owlapi.model.OWLDataFactory;
import org.semanticweb.owlapi.model.OWLDataProperty;
import org.semanticweb.owlapi.model.OWLNamedIndividual;
import org.semanticweb.owlapi.model.OWLObject;
import org.semanticweb.owlapi.model.OWLObjectProperty;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.model.OWLOntologyCreationException;
import org.semanticweb.owlapi.reasoner.Node;
import org.semanticweb.owlapi.reasoner.NodeSet;

/** Small ontologies in functional syntax and short names for comparing answers. */
final class Fixtures {
    static final String NS = "http://example.org/t#";
    static final OWLDataFactory DF = OWLManager.getOWLDataFactory();

    private Fixtures() {
    }

    /** an ontology of AXIOMS (functional syntax, ':' is the test namespace) in a manager of its own */
    static OWLOntology ontology(String axioms) {
        String text = "Prefix(:=<" + NS + ">)\nPrefix(xsd:=<http://www.w3.org/2001/XMLSchema#>)\n"
            + "Prefix(owl:=<http://www.w3.org/2002/07/owl#>)\nPrefix(rdfs:=<http://www.w3.org/2000/01/rdf-schema#>)\n"
            + "Ontology(<http://example.org/t>\n" + axioms + "\n)\n";
        try {
            return OWLManager.createOWLOntologyManager().loadOntologyFromOntologyDocument(new StringDocumentSource(text));
        } catch (OWLOntologyCreationException e) {
            throw new AssertionError(e);
        }
    }

    static OWLClass cls(String name) {
        return DF.getOWLClass(IRI.create(NS + name));
    }

    static OWLObjectProperty op(String name) {
        return DF.getOWLObjectProperty(IRI.create(NS + name));
    }

    static OWLDataProperty dp(String name) {
        return DF.getOWLDataProperty(IRI.create(NS + name));
    }

    static OWLNamedIndividual ind(String name) {
        return DF.getOWLNamedIndividual(IRI.create(NS + name));
    }

    /** the short name of an entity or expression: the test namespace dropped, owl: kept as such */
    static String name(OWLObject o) {
        return o.toString().replace("<" + NS, "").replace(">", "").replace("<http://www.w3.org/2002/07/owl#", "owl:");
    }

    /** a node as "A B" (sorted names) */
    static String node(Node<? extends OWLObject> node) {
        return node.entities().map(Fixtures::name).sorted().collect(Collectors.joining(" "));
    }

    /** a node set as the set of its nodes */
    static Set<String> nodes(NodeSet<? extends OWLObject> nodes) {
        return nodes.nodes().map(Fixtures::node).collect(Collectors.toCollection(TreeSet::new));
    }

    static Set<String> set(String... items) {
        return new TreeSet<>(Set.of(items));
    }
}
