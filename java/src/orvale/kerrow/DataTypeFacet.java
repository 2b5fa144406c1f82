package orvale.kerrow;

/**
 * A facet interval (bounds on data values), made by the facet calls and
 * consumed by {@link Kerrow#getRestrictedDataType}. It names no entity.
 */
public class DataTypeFacet {
    long node;
    /** the Kerrow object that made the facet, and the generation of its knowledge base */
    long kernel;
    long generation;

    public DataTypeFacet() {
    }
}
