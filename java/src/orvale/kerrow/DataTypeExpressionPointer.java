package orvale.kerrow;

/** A handle on a restricted datatype; usable wherever a data range is. */
public class DataTypeExpressionPointer extends DataTypePointer {
    public DataTypeExpressionPointer() {
    }
}
