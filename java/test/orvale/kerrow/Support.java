package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;

import org.junit.jupiter.api.function.Executable;

/** Turns pointer results into names so answers can be compared with sets. */
final class Support {
    private Support() {
    }

    /** names by id of every pointer given (and "Thing", "Nothing") */
    static final class Names {
        private final Map<Long, String> byId = new HashMap<>();

        Names(Kerrow k) {
            byId.put(k.getThing().getId(), "Thing");
            byId.put(k.getNothing().getId(), "Nothing");
        }

        Names add(String name, EntityPointer p) {
            if (p.getId() == 0) {
                throw new IllegalArgumentException(name + " has no id");
            }
            byId.put(p.getId(), name);
            return this;
        }

        <P extends EntityPointer> Names addAll(Map<String, P> pointers) {
            pointers.forEach(this::add);
            return this;
        }

        String name(EntityPointer p) {
            String n = byId.get(p.getId());
            if (n == null) {
                throw new AssertionError("unknown entity id " + p.getId() + " (" + p + ")");
            }
            return n;
        }

        /** one sorted name set per group; a group appearing twice is an error */
        Set<Set<String>> groups(EntityPointer[][] result) {
            Set<Set<String>> out = new HashSet<>();
            for (EntityPointer[] group : result) {
                if (!out.add(flat(group))) {
                    throw new AssertionError("group reported twice: " + flat(group));
                }
            }
            return out;
        }

        /** the names of a flat result; a name appearing twice is an error */
        Set<String> flat(EntityPointer[] result) {
            Set<String> out = new TreeSet<>();
            for (EntityPointer p : result) {
                if (!out.add(name(p))) {
                    throw new AssertionError("entity reported twice: " + name(p));
                }
            }
            return out;
        }
    }

    /** "A B | C | ()" → {{A,B},{C},{}} */
    static Set<Set<String>> groupsOf(String text) {
        Set<Set<String>> out = new HashSet<>();
        if (text.isBlank()) {
            return out;
        }
        for (String group : text.split("\\|")) {
            String g = group.trim();
            out.add(g.equals("()") ? new TreeSet<>() : new TreeSet<>(Arrays.asList(g.split("\\s+"))));
        }
        return out;
    }

    static Set<String> setOf(String text) {
        return text.isBlank() ? new TreeSet<>() : new TreeSet<>(Arrays.asList(text.trim().split("\\s+")));
    }

    /** asserts that RUN throws exactly TYPE with exactly MESSAGE */
    static <T extends Throwable> T assertRaises(Class<T> type, String message, Executable run) {
        T e = assertThrows(type, run);
        assertEquals(type, e.getClass(), "exception class");
        assertEquals(message, e.getMessage());
        return e;
    }

    /** TO over the native tree of FROM: a pointer of the wrong kind, owned like FROM */
    static <P extends EntityPointer> P retyped(EntityPointer from, P to) {
        to.node = from.node;
        to.kernel = from.kernel;
        to.generation = from.generation;
        return to;
    }

    static ClassPointer and(Kerrow k, ClassPointer... members) {
        list(k, members);
        return k.getConceptAnd();
    }

    static ClassPointer or(Kerrow k, ClassPointer... members) {
        list(k, members);
        return k.getConceptOr();
    }

    static void list(Kerrow k, KerrowPointer... members) {
        k.initArgList();
        for (KerrowPointer m : members) {
            k.addArg(m);
        }
        k.closeArgList();
    }

    static List<String> sorted(Set<String> s) {
        return new ArrayList<>(new TreeSet<>(s));
    }
}
