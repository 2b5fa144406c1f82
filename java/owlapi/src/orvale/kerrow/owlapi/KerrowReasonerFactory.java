package orvale.kerrow.owlapi;

import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.reasoner.BufferingMode;
import org.semanticweb.owlapi.reasoner.OWLReasoner;
import org.semanticweb.owlapi.reasoner.OWLReasonerConfiguration;
import org.semanticweb.owlapi.reasoner.OWLReasonerFactory;
import org.semanticweb.owlapi.reasoner.SimpleConfiguration;

/**
 * Makes {@link KerrowReasoner}s. An axiom the reasoner cannot express makes
 * the first question fail with a message naming the axiom type; a
 * {@link KerrowReasonerConfiguration} with {@code lenient} skips such axioms
 * instead (see {@link KerrowReasoner#getSkippedAxiomCount()}).
 */
public final class KerrowReasonerFactory implements OWLReasonerFactory {
    static final String NAME = "Kerrow";

    @Override
    public String getReasonerName() {
        return NAME;
    }

    @Override
    public OWLReasoner createNonBufferingReasoner(OWLOntology ontology) {
        return createNonBufferingReasoner(ontology, new SimpleConfiguration());
    }

    @Override
    public OWLReasoner createReasoner(OWLOntology ontology) {
        return createReasoner(ontology, new SimpleConfiguration());
    }

    @Override
    public OWLReasoner createNonBufferingReasoner(OWLOntology ontology, OWLReasonerConfiguration configuration) {
        return new KerrowReasoner(ontology, configuration, BufferingMode.NON_BUFFERING, lenient(configuration));
    }

    @Override
    public OWLReasoner createReasoner(OWLOntology ontology, OWLReasonerConfiguration configuration) {
        return new KerrowReasoner(ontology, configuration, BufferingMode.BUFFERING, lenient(configuration));
    }

    private static boolean lenient(OWLReasonerConfiguration configuration) {
        return configuration instanceof KerrowReasonerConfiguration
            && ((KerrowReasonerConfiguration) configuration).isLenient();
    }
}
