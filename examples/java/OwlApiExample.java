import java.io.File;

import org.semanticweb.owlapi.apibinding.OWLManager;
import org.semanticweb.owlapi.model.OWLClass;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.reasoner.InferenceType;
import org.semanticweb.owlapi.reasoner.Node;
import org.semanticweb.owlapi.reasoner.OWLReasoner;

import orvale.kerrow.owlapi.KerrowReasonerFactory;

/** Loads an OWL file with the OWL API, classifies it with Kerrow and prints the class hierarchy. */
public final class OwlApiExample {
    public static void main(String[] args) throws Exception {
        OWLOntology ontology = OWLManager.createOWLOntologyManager()
            .loadOntologyFromOntologyDocument(new File(args.length > 0 ? args[0] : "examples/university.owl"));
        OWLReasoner reasoner = new KerrowReasonerFactory().createReasoner(ontology);
        reasoner.precomputeInferences(InferenceType.CLASS_HIERARCHY);
        print(reasoner, reasoner.getTopClassNode(), 0);
        System.out.println("unsatisfiable: " + reasoner.getUnsatisfiableClasses().getEntitiesMinusBottom());
        reasoner.dispose();
    }

    private static void print(OWLReasoner reasoner, Node<OWLClass> node, int depth) {
        if (node.isBottomNode()) {
            return;
        }
        StringBuilder line = new StringBuilder("  ".repeat(depth));
        node.entities().map(c -> c.getIRI().getShortForm()).sorted().forEach(name -> line.append(name).append(' '));
        System.out.println(line.toString().stripTrailing());
        reasoner.getSubClasses(node.getRepresentativeElement(), true).nodes()
            .sorted((a, b) -> a.getRepresentativeElement().compareTo(b.getRepresentativeElement()))
            .forEach(child -> print(reasoner, child, depth + 1));
    }
}
