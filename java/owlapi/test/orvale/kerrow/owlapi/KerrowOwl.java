package orvale.kerrow.owlapi;

import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;

/** Runs the kerrow-owl command line (system property kerrow.owl) and the corpus location. */
final class KerrowOwl {
    private KerrowOwl() {
    }

    static Path corpus(String part) {
        String root = System.getProperty("kerrow.corpus", "../shared/corpus");
        Path path = Path.of(root, part);
        if (!Files.exists(path)) {
            System.out.println("SKIP: no corpus at " + path);
        }
        assumeTrue(Files.exists(path), "no corpus at " + path);
        return path;
    }

    static String binary() {
        String path = System.getProperty("kerrow.owl");
        assumeTrue(path != null && new File(path).canExecute(), "kerrow-owl not given (-Dkerrow.owl)");
        return path;
    }

    /** the trimmed standard output, or "error: ..." for a failing run */
    static String run(long seconds, String... args) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(binary());
        command.addAll(List.of(args));
        command.add("--no-progress");
        Path out = Files.createTempFile("kerrow-owl", ".out");
        Path err = Files.createTempFile("kerrow-owl", ".err");
        try {
            Process p = new ProcessBuilder(command).redirectOutput(out.toFile()).redirectError(err.toFile()).start();
            if (!p.waitFor(seconds, TimeUnit.SECONDS)) {
                p.destroyForcibly();
                p.waitFor();
                return "error: no answer within " + seconds + " s";
            }
            String text = Files.readString(out, StandardCharsets.UTF_8).trim();
            return p.exitValue() == 0 ? text : "error: exit " + p.exitValue() + ": "
                + Files.readString(err, StandardCharsets.UTF_8).trim();
        } finally {
            Files.deleteIfExists(out);
            Files.deleteIfExists(err);
        }
    }
}
