package orvale.kerrow;

/**
 * Anything the reasoner hands out as a handle on one of its expressions.
 * Concrete pointer classes carry the native address in a {@code long} field
 * named {@code node}; the library reads that field by name.
 */
public interface KerrowPointer {
}
