package orvale.kerrow;

/** A handle on a data value. */
public class DataValuePointer extends EntityPointer {
    public DataValuePointer() {
    }
}
