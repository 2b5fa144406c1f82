package orvale.kerrow;

/** A handle on a datatype or data range. */
public class DataTypePointer extends EntityPointer {
    public DataTypePointer() {
    }
}
