package orvale.kerrow;

/** Any error the reasoner reports. */
public class KerrowException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public KerrowException(String message) {
        super(message);
    }
}
