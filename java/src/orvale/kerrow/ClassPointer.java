package orvale.kerrow;

/** A handle on a class expression. */
public class ClassPointer extends EntityPointer {
    public ClassPointer() {
    }
}
