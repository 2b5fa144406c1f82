package orvale.kerrow;

/**
 * Receives classification progress. The reasoner calls these methods on the
 * thread that runs the classification, while it holds its own monitor: do
 * not wait here for another thread that uses the same reasoner (other
 * reasoners go on meanwhile).
 */
public interface ProgressMonitor {
    /** classification of {@code count} classes and individuals begins */
    void setClassificationStarted(int count);

    /** the class of that name is classified next */
    void setCurrentClass(String name);

    /** classification is over (also after a cancellation) */
    void setFinished();

    /** asked between classes; true stops the classification */
    boolean isCancelled();
}
