package orvale.kerrow;

/** A handle on an object property expression (a property, an inverse or a chain). */
public class ObjectPropertyPointer extends EntityPointer {
    public ObjectPropertyPointer() {
    }
}
