package orvale.kerrow;

import java.util.ArrayList;
import java.util.List;

/** A progress monitor that writes down every callback, and may cancel. */
class RecordingMonitor implements ProgressMonitor {
    final List<Integer> started = new ArrayList<>();
    final List<String> classes = new ArrayList<>();
    int finished;
    int polls;
    /** cancel at the poll with this number (1 = the first); 0 never */
    private final int cancelAt;

    RecordingMonitor(boolean cancel) {
        this(cancel ? 1 : 0);
    }

    RecordingMonitor(int cancelAtPoll) {
        cancelAt = cancelAtPoll;
    }

    int calls() {
        return started.size() + classes.size() + finished + polls;
    }

    @Override
    public void setClassificationStarted(int count) {
        started.add(count);
    }

    @Override
    public void setCurrentClass(String name) {
        classes.add(name);
    }

    @Override
    public void setFinished() {
        finished++;
    }

    @Override
    public boolean isCancelled() {
        polls++;
        return cancelAt != 0 && polls >= cancelAt;
    }
}
