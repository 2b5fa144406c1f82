package orvale.kerrow;

/** A handle on a data property. */
public class DataPropertyPointer extends EntityPointer {
    public DataPropertyPointer() {
    }
}
