package orvale.kerrow;

/**
 * Common base of the pointer classes. {@code node} holds the address of the
 * native expression (valid until the kernel that made it is cleared or
 * deleted); {@code id} names the entity for named classes, properties and
 * individuals (1 for the top, -1 for the bottom class) and is 0 for unnamed
 * expressions. Two pointers to the same named entity are equal even though
 * every call makes a new native expression. A pointer belongs to the Kerrow
 * object that made it: handed to another one, or used after that object's
 * {@code clearKernel()}, it is refused with a {@link KerrowException}.
 */
public abstract class EntityPointer implements KerrowPointer {
    long node;
    long id;
    /** the Kerrow object that made the pointer, and the generation of its knowledge base */
    long kernel;
    long generation;

    /** the entity's id, or 0 when the pointer is to an unnamed expression */
    public long getId() {
        return id;
    }

    /** true when the pointer names an entity (or the top or bottom class) */
    public boolean isNamed() {
        return id != 0;
    }

    @Override
    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (other == null || other.getClass() != getClass()) {
            return false;
        }
        EntityPointer p = (EntityPointer) other;
        // ids are unique within one knowledge base only
        return id != 0 && id == p.id && kernel == p.kernel && generation == p.generation;
    }

    @Override
    public int hashCode() {
        return id != 0 ? Long.hashCode(id) : System.identityHashCode(this);
    }

    @Override
    public String toString() {
        return getClass().getSimpleName() + "[id=" + id + "]";
    }
}
