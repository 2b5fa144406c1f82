package orvale.kerrow;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * Tells a knowledge base in the Lisp-like syntax through the Java bridge:
 * enough of the syntax for the DL'98 TBoxes (concept and role
 * declarations, implies, equal_c, and/or/not/some/all/atleast/atmost).
 */
final class LispKb {
    private final Kerrow k;
    /** every class named in the text, by name */
    final Map<String, ClassPointer> classes = new TreeMap<>();
    final Map<String, ObjectPropertyPointer> roles = new TreeMap<>();

    LispKb(Kerrow kerrow) {
        k = kerrow;
    }

    void load(Path file) throws IOException {
        for (Object form : parse(Files.readString(file, StandardCharsets.ISO_8859_1))) {
            tell((List<?>) form);
        }
    }

    // ---- reading

    static List<Object> parse(String text) {
        List<Object> top = new ArrayList<>();
        List<List<Object>> stack = new ArrayList<>();
        stack.add(top);
        int i = 0;
        while (i < text.length()) {
            char c = text.charAt(i);
            if (c == ';') {
                while (i < text.length() && text.charAt(i) != '\n') {
                    i++;
                }
            } else if (c == '(') {
                List<Object> list = new ArrayList<>();
                stack.get(stack.size() - 1).add(list);
                stack.add(list);
                i++;
            } else if (c == ')') {
                if (stack.size() == 1) {
                    throw new IllegalArgumentException("unbalanced ')' at " + i);
                }
                stack.remove(stack.size() - 1);
                i++;
            } else if (Character.isWhitespace(c)) {
                i++;
            } else {
                int start = i;
                while (i < text.length() && !Character.isWhitespace(text.charAt(i))
                       && "();".indexOf(text.charAt(i)) < 0) {
                    i++;
                }
                stack.get(stack.size() - 1).add(text.substring(start, i));
            }
        }
        if (stack.size() != 1) {
            throw new IllegalArgumentException("unclosed '('");
        }
        return top;
    }

    // ---- telling

    ClassPointer cls(String name) {
        return classes.computeIfAbsent(name, k::getNamedClass);
    }

    ObjectPropertyPointer role(String name) {
        return roles.computeIfAbsent(name, k::getObjectProperty);
    }

    private void tell(List<?> form) {
        String head = (String) form.get(0);
        switch (head) {
            case "defprimconcept":
                ClassPointer c = cls((String) form.get(1));
                if (form.size() > 2) {
                    k.tellSubClassOf(c, concept(form.get(2)));
                }
                break;
            case "defconcept":
            case "equal_c":
                equal(concept(form.get(1)), concept(form.get(2)));
                break;
            case "implies":
                k.tellSubClassOf(concept(form.get(1)), concept(form.get(2)));
                break;
            case "defprimrole":
                role((String) form.get(1));
                break;
            default:
                throw new IllegalArgumentException("unsupported command " + head);
        }
    }

    private void equal(ClassPointer a, ClassPointer b) {
        k.initArgList();
        k.addArg(a);
        k.addArg(b);
        k.closeArgList();
        k.tellEquivalentClass();
    }

    private ClassPointer concept(Object e) {
        if (e instanceof String) {
            String name = (String) e;
            if (name.equals("TOP") || name.equals("*TOP*")) {
                return k.getThing();
            }
            if (name.equals("BOTTOM") || name.equals("*BOTTOM*")) {
                return k.getNothing();
            }
            return cls(name);
        }
        List<?> l = (List<?>) e;
        String op = (String) l.get(0);
        switch (op) {
            case "and":
            case "or":
                k.initArgList();
                for (Object arg : l.subList(1, l.size())) {
                    k.addArg(concept(arg));
                }
                k.closeArgList();
                return op.equals("and") ? k.getConceptAnd() : k.getConceptOr();
            case "not":
                return k.getConceptNot(concept(l.get(1)));
            case "some":
                return k.getObjectSome(role((String) l.get(1)), concept(l.get(2)));
            case "all":
                return k.getObjectAll(role((String) l.get(1)), concept(l.get(2)));
            case "atleast":
                return k.getObjectAtLeast(Integer.parseInt((String) l.get(1)), role((String) l.get(2)),
                                          l.size() > 3 ? concept(l.get(3)) : k.getThing());
            case "atmost":
                return k.getObjectAtMost(Integer.parseInt((String) l.get(1)), role((String) l.get(2)),
                                         l.size() > 3 ? concept(l.get(3)) : k.getThing());
            default:
                throw new IllegalArgumentException("unsupported constructor " + op);
        }
    }
}
