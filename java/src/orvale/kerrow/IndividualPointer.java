package orvale.kerrow;

/** A handle on an individual. */
public class IndividualPointer extends EntityPointer {
    public IndividualPointer() {
    }
}
