package orvale.kerrow.owlapi;

/** Raised by the native side when the reasoner asked it to stop (time-out or interruption). */
final class ReasoningCancelled extends RuntimeException {
    private static final long serialVersionUID = 1L;

    ReasoningCancelled(String message) {
        super(message);
    }
}
