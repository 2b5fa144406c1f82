package orvale.kerrow;

/**
 * A reasoning call ran past its time-out ({@link Kerrow#setTimeout(long)}).
 * The reasoner stays usable: the next call starts afresh.
 */
public class KerrowTimeoutException extends KerrowException {
    private static final long serialVersionUID = 1L;

    public KerrowTimeoutException(String message) {
        super(message);
    }
}
