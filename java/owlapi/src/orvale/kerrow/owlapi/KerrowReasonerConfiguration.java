package orvale.kerrow.owlapi;

import org.semanticweb.owlapi.reasoner.FreshEntityPolicy;
import org.semanticweb.owlapi.reasoner.IndividualNodeSetPolicy;
import org.semanticweb.owlapi.reasoner.NullReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.ReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.SimpleConfiguration;

/** The OWL API's configuration, and whether axioms the kernel cannot express are skipped. */
public final class KerrowReasonerConfiguration extends SimpleConfiguration {
    private static final long serialVersionUID = 1L;
    private final boolean lenient;

    public KerrowReasonerConfiguration(ReasonerProgressMonitor monitor, FreshEntityPolicy freshEntityPolicy,
                                       long timeOut, IndividualNodeSetPolicy individualNodeSetPolicy,
                                       boolean lenient) {
        super(monitor, freshEntityPolicy, timeOut, individualNodeSetPolicy);
        this.lenient = lenient;
    }

    /** the default configuration, lenient or strict */
    public KerrowReasonerConfiguration(boolean lenient) {
        this(new NullReasonerProgressMonitor(), FreshEntityPolicy.ALLOW, Long.MAX_VALUE,
            IndividualNodeSetPolicy.BY_NAME, lenient);
    }

    public boolean isLenient() {
        return lenient;
    }
}
