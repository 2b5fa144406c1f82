package orvale.kerrow.owlapi;

import org.semanticweb.owlapi.reasoner.FreshEntityPolicy;
import org.semanticweb.owlapi.reasoner.IndividualNodeSetPolicy;
import org.semanticweb.owlapi.reasoner.NullReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.OWLReasonerConfiguration;
import org.semanticweb.owlapi.reasoner.ReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.SimpleConfiguration;

/**
 * The OWL API's configuration, whether axioms the kernel cannot express are
 * skipped, and how many threads classification and realisation use (1 the
 * calling thread alone, 0 every core, N N threads; the answers are the same
 * for every number). Without a number given, the system property
 * {@code kerrow.threads} gives it, and without that it is 1; so does it for
 * a reasoner made with any other configuration.
 */
public final class KerrowReasonerConfiguration extends SimpleConfiguration {
    private static final long serialVersionUID = 1L;
    /** the system property that sets the number of threads where no configuration does */
    public static final String THREADS_PROPERTY = "kerrow.threads";

    private final boolean lenient;
    private final int threads;

    public KerrowReasonerConfiguration(ReasonerProgressMonitor monitor, FreshEntityPolicy freshEntityPolicy,
                                       long timeOut, IndividualNodeSetPolicy individualNodeSetPolicy,
                                       boolean lenient, int threads) {
        super(monitor, freshEntityPolicy, timeOut, individualNodeSetPolicy);
        this.lenient = lenient;
        this.threads = checkedThreads(threads, "the number of threads");
    }

    public KerrowReasonerConfiguration(ReasonerProgressMonitor monitor, FreshEntityPolicy freshEntityPolicy,
                                       long timeOut, IndividualNodeSetPolicy individualNodeSetPolicy,
                                       boolean lenient) {
        this(monitor, freshEntityPolicy, timeOut, individualNodeSetPolicy, lenient, defaultThreads());
    }

    /** the default configuration, lenient or strict, on THREADS threads */
    public KerrowReasonerConfiguration(boolean lenient, int threads) {
        this(new NullReasonerProgressMonitor(), FreshEntityPolicy.ALLOW, Long.MAX_VALUE,
            IndividualNodeSetPolicy.BY_NAME, lenient, threads);
    }

    /** the default configuration, lenient or strict */
    public KerrowReasonerConfiguration(boolean lenient) {
        this(lenient, defaultThreads());
    }

    public boolean isLenient() {
        return lenient;
    }

    /** the number of threads; 0 for every core */
    public int getThreads() {
        return threads;
    }

    /** the number of threads a reasoner made with CONFIGURATION uses */
    static int threadsOf(OWLReasonerConfiguration configuration) {
        return configuration instanceof KerrowReasonerConfiguration
            ? ((KerrowReasonerConfiguration) configuration).getThreads() : defaultThreads();
    }

    /** the system property's number, or 1; a property that is no such number is an error */
    static int defaultThreads() {
        String text = System.getProperty(THREADS_PROPERTY);
        if (text == null || text.isBlank()) {
            return 1;
        }
        String what = "the system property " + THREADS_PROPERTY;
        try {
            return checkedThreads(Integer.parseInt(text.trim()), what);
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException(
                "Kerrow: " + what + " must be 0 (every core) or a number of threads, not '" + text + "'");
        }
    }

    private static int checkedThreads(int threads, String what) {
        if (threads < 0) {
            throw new IllegalArgumentException(
                "Kerrow: " + what + " must be 0 (every core) or a number of threads, not " + threads);
        }
        return threads;
    }
}
