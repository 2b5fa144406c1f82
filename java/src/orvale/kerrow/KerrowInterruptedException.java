package orvale.kerrow;

/**
 * A reasoning call was stopped by {@link Kerrow#interrupt()} (or by a progress
 * monitor that cancelled). The reasoner stays usable: the next call starts
 * afresh.
 */
public class KerrowInterruptedException extends KerrowException {
    private static final long serialVersionUID = 1L;

    public KerrowInterruptedException(String message) {
        super(message);
    }
}
