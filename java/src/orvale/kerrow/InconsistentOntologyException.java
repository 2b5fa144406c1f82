package orvale.kerrow;

/** A question asked of a knowledge base that has no model. */
public class InconsistentOntologyException extends KerrowException {
    private static final long serialVersionUID = 1L;

    public InconsistentOntologyException(String message) {
        super(message);
    }
}
